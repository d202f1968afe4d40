// SPDX-License-Identifier: MIT
#include "Announce.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>
#else
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#endif

namespace {

#ifdef _WIN32
// UI Automation's notification event, which Narrator and NVDA speak: from
// Windows 10 1709 on, and declared by no MinGW header yet (whose UI
// Automation header does not compile as C++), so looked up when first needed
// (a system without it stays silent, as one without a screen reader does).
// The provider is used as the IUnknown it is.
void RaiseUiaNotification(QWidget* form, const QString& text)
{
    using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
    using Raise = HRESULT(WINAPI*)(IUnknown*, int kind, int processing, BSTR text, BSTR activity);
    static const HMODULE core = ::LoadLibraryW(L"uiautomationcore.dll");
    static const auto hostProvider =
        core ? reinterpret_cast<HostProvider>(reinterpret_cast<void*>(::GetProcAddress(core, "UiaHostProviderFromHwnd")))
             : nullptr;
    static const auto raise =
        core ? reinterpret_cast<Raise>(reinterpret_cast<void*>(::GetProcAddress(core, "UiaRaiseNotificationEvent")))
             : nullptr;
    if (!hostProvider || !raise)
        return;
    IUnknown* provider = nullptr;
    if (FAILED(hostProvider(reinterpret_cast<HWND>(form->window()->winId()), &provider)) || !provider)
        return;
    constexpr int kActionCompleted = 2;   // NotificationKind_ActionCompleted
    constexpr int kImportantMostRecent = 1; // NotificationProcessing_ImportantMostRecent
    const BSTR display = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
    const BSTR activity = ::SysAllocString(L"mixcalc.answer");
    raise(provider, kActionCompleted, kImportantMostRecent, display, activity);
    ::SysFreeString(display);
    ::SysFreeString(activity);
    provider->Release();
}
#else

// Where Qt's AT-SPI bridge exports its objects, on its own connection to the
// accessibility bus, which it opens under this name.
const char* const kBusConnection = "a11y";
const char* const kObjectPathPrefix = "/org/a11y/atspi/accessible/";
const char* const kRootPath = "/org/a11y/atspi/accessible/root";
#endif

std::function<void(const QString&)>& AnnounceHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

void SetAnnounceHook(std::function<void(const QString&)> hook)
{
    AnnounceHook() = std::move(hook);
}

void Announce(QWidget* form, const QString& text)
{
    if (!form || text.isEmpty())
        return;
    if (AnnounceHook())
        AnnounceHook()(text);
    if (!QAccessible::isActive())
        return;
#ifdef _WIN32
    RaiseUiaNotification(form, text);
#else
    QWidget* speaker = QApplication::focusWidget();
    if (!speaker || speaker->window() != form->window())
        speaker = form;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(speaker);
    QDBusConnection bus(QString::fromLatin1(kBusConnection));
    if (!iface || !bus.isConnected())
        return;

    // A change of the focused control's description is what screen readers
    // (Orca) speak as a message, taking the new text from the event. Qt's
    // bridge (before 6.8) sends the object itself in its place, which Orca
    // cannot speak, so the event is sent here as AT-SPI defines it, from the
    // object the bridge exports for the control, and the control's own
    // description is left alone: nothing stale is read when the focus comes
    // back to it.
    const QString path = QString::fromLatin1(kObjectPathPrefix) + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage event = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                    QStringLiteral("PropertyChange"));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(QString::fromLatin1(kRootPath));
    application.endStructure();
    event << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
          << QVariant::fromValue(application);
    bus.send(event);
#endif
}
