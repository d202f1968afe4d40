// SPDX-License-Identifier: MIT
#include "Announce.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#elif defined(_WIN32)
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

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && defined(_WIN32)
// UI Automation's notification event, which Narrator and NVDA speak: from
// Windows 10 1709 on, and declared by no MinGW header yet (whose UI
// Automation header does not compile as C++), so looked up when first needed
// (a system without it stays silent, as one without a screen reader does).
// The provider is used as the IUnknown it is.
void RaiseUiaNotification(QWidget* window, const QString& text)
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
    if (FAILED(hostProvider(reinterpret_cast<HWND>(window->winId()), &provider)) || !provider)
        return;
    constexpr int kActionCompleted = 2;     // NotificationKind_ActionCompleted
    constexpr int kImportantMostRecent = 1; // NotificationProcessing_ImportantMostRecent
    const BSTR display = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
    const BSTR activity = ::SysAllocString(L"mixcalc.answer");
    raise(provider, kActionCompleted, kImportantMostRecent, display, activity);
    ::SysFreeString(display);
    ::SysFreeString(activity);
    provider->Release();
}
#elif QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Where Qt's AT-SPI bridge exports its objects, on its own connection to the
// accessibility bus, which it opens under this name.
const char* const kBusConnection = "a11y";
const char* const kObjectPathPrefix = "/org/a11y/atspi/accessible/";
const char* const kRootPath = "/org/a11y/atspi/accessible/root";
#endif

std::function<void(const QString&, QWidget*)>& AnnounceHook()
{
    static std::function<void(const QString&, QWidget*)> hook;
    return hook;
}

} // namespace

void SetAnnounceHook(std::function<void(const QString&, QWidget*)> hook)
{
    AnnounceHook() = std::move(hook);
}

void Announce(QWidget* form, const QString& text)
{
    if (!form || text.isEmpty())
        return;
    QWidget* speaker = QApplication::focusWidget();
    if (!speaker || speaker->window() != form->window())
        speaker = form;
    if (AnnounceHook())
        AnnounceHook()(text, speaker);
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt's own announcement, which its AT-SPI bridge sends as screen readers
    // expect it.
    QAccessibleAnnouncementEvent event(speaker, text);
    QAccessible::updateAccessibility(&event);
#elif defined(_WIN32)
    RaiseUiaNotification(speaker->window(), text);
#else
    SendAnnouncement(speaker, text, QString::fromLatin1(kBusConnection));
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && !defined(_WIN32)
bool SendAnnouncement(QWidget* speaker, const QString& text, const QString& connection)
{
    // Qt before 6.8 has no announcement, and its bridge sends a description
    // change with the object itself where the new text belongs, which Orca
    // cannot speak. So the event is sent here as AT-SPI defines it, on the
    // bridge's own connection (Qt's code opens it under the name "a11y"), from
    // the object the bridge exports for the control; the control's own
    // description is left alone, so nothing stale is read when the focus
    // comes back to it. Orca speaks a change of the focused control's
    // description as a message, taking the new text from the event.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(speaker);
    QDBusConnection bus(connection);
    if (!iface || !bus.isConnected())
        return false;
    const QString path = QString::fromLatin1(kObjectPathPrefix) + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage event = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                    QStringLiteral("PropertyChange"));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(QString::fromLatin1(kRootPath));
    application.endStructure();
    event << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
          << QVariant::fromValue(application);
    return bus.send(event);
}
#endif
