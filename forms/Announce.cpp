// SPDX-License-Identifier: MIT
#include "Announce.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace {

// Where Qt's AT-SPI bridge exports its objects, on its own connection to the
// accessibility bus, which it opens under this name.
const char* const kBusConnection = "a11y";
const char* const kObjectPathPrefix = "/org/a11y/atspi/accessible/";
const char* const kRootPath = "/org/a11y/atspi/accessible/root";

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
}
