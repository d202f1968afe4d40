// SPDX-License-Identifier: MIT
#include "platform/Announcement.h"

#include "platform/linux/AtSpiAnnouncement.h"

#include <QAccessible>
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

} // namespace

void SpeakAsMessage(QWidget* speaker, const QString& text)
{
    SendAnnouncement(speaker, text, QString::fromLatin1(kBusConnection));
}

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
