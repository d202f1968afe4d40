// SPDX-License-Identifier: MIT
// The announcement as Linux sends it to a screen reader for a Qt without one
// of its own (before 6.8): a signal on the accessibility bridge's own bus
// connection. The test hears it through a connection of its own to a server
// in this process.
#include "Application.h"
#include "FormTest.h"
#include "platform/linux/AtSpiAnnouncement.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVariant>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// What was said, and the path of the accessible object it was said from.
struct Heard {
    QString property;
    int detail1, detail2;
    QString text;
    QString path;
};

// A bus server in this process, and the program's connection to it under the
// given name.
class Listener : public QObject {
    Q_OBJECT
public:
    explicit Listener(const QString& connectionName) : name_(connectionName)
    {
        server_ = std::make_unique<QDBusServer>(QStringLiteral("unix:path=") + dir_.filePath(QStringLiteral("bus")));
        connect(server_.get(), &QDBusServer::newConnection, this, [this](const QDBusConnection& peer) {
            peer_ = std::make_unique<QDBusConnection>(peer);
            peer_->connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                           QStringLiteral("PropertyChange"), this, SLOT(Signal(QDBusMessage)));
        });
        QDBusConnection::connectToPeer(server_->address(), name_);
    }
    ~Listener() override
    {
        QDBusConnection::disconnectFromPeer(name_);
        if (peer_)
            QDBusConnection::disconnectFromPeer(peer_->name());
    }
    bool Ready() const { return peer_ && QDBusConnection(name_).isConnected(); }
    std::vector<Heard> heard;

private slots:
    void Signal(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        heard.push_back({args.value(0).toString(), args.value(1).toInt(), args.value(2).toInt(),
                         args.value(3).value<QDBusVariant>().variant().toString(), message.path()});
    }

private:
    QTemporaryDir dir_;
    QString name_;
    std::unique_ptr<QDBusServer> server_;
    std::unique_ptr<QDBusConnection> peer_;
};

} // namespace

class TestAtSpiAnnouncement : public QObject {
    Q_OBJECT

private slots:
    // The signal screen readers speak: a description change of the object
    // the bridge exports for the speaker, with the text as its new value.
    void sentAsAtSpiDefinesIt()
    {
        QWidget form;
        auto* box = new QLineEdit(&form);
        QVERIFY(ShowActive(&form));
        const QString name = QStringLiteral("announce-test");
        Listener listener(name);
        QTRY_VERIFY(listener.Ready());
        QVERIFY(SendAnnouncement(box, QStringLiteral("1/2"), name));
        QTRY_COMPARE(int(listener.heard.size()), 1);
        const Heard& heard = listener.heard[0];
        QCOMPARE(heard.property, QStringLiteral("accessible-description"));
        QCOMPARE(heard.detail1, 0);
        QCOMPARE(heard.detail2, 0);
        QCOMPARE(heard.text, QStringLiteral("1/2"));
        const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(box));
        QCOMPARE(heard.path, QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(id));
        // The box's own description is left alone.
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description), QString());
    }

    // Without the connection nothing is sent, on no other connection either.
    void nothingSentWithoutTheConnection()
    {
        QWidget form;
        QVERIFY(ShowActive(&form));
        Listener elsewhere(QStringLiteral("announce-test-elsewhere"));
        QTRY_VERIFY(elsewhere.Ready());
        QVERIFY(!SendAnnouncement(&form, QStringLiteral("1/2"), QStringLiteral("announce-test-closed")));
        QTest::qWait(100);
        QCOMPARE(int(elsewhere.heard.size()), 0);
    }
};

FORM_TEST_MAIN(TestAtSpiAnnouncement)
#include "test_atspi_announcement.moc"
