// SPDX-License-Identifier: MIT
// What the form asks a screen reader to say, and from which object: the
// control of the form's window that has the focus, else the form. With Qt
// before 6.8 the announcement is a signal on the accessibility bridge's own
// bus connection; the test hears it through a connection of its own to a
// server in this process.
#include "Announce.h"
#include "Application.h"
#include "FormTest.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTemporaryDir>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && !defined(_WIN32)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVariant>
#endif

#include <memory>
#include <vector>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && !defined(_WIN32)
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
#endif

} // namespace

class TestAnnounce : public QObject {
    Q_OBJECT

private slots:
    void saidFromTheFocusedControlOfTheFormsWindow_data()
    {
        QTest::addColumn<QString>("announcer"); // the widget Announce is given
        QTest::addColumn<QString>("focus");     // where the keyboard focus is
        QTest::addColumn<QString>("speaker");
        QTest::newRow("the form, its box focused: the box") << "form" << "box" << "box";
        QTest::newRow("a control of the form: the focused box") << "button" << "box" << "box";
        QTest::newRow("the focus in another window: the form") << "form" << "other" << "form";
        QTest::newRow("no control focused: the form") << "form" << "none" << "form";
    }
    void saidFromTheFocusedControlOfTheFormsWindow()
    {
        QFETCH(QString, announcer);
        QFETCH(QString, focus);
        QFETCH(QString, speaker);
        QWidget form;
        form.setGeometry(10, 10, 200, 100);
        auto* box = new QLineEdit(&form);
        auto* button = new QWidget(&form);
        QWidget other;
        other.setGeometry(300, 10, 200, 100);
        auto* otherBox = new QLineEdit(&other);
        QVERIFY(ShowActive(&other));
        QVERIFY(ShowActive(&form));
        if (focus == "box") {
            box->setFocus(Qt::OtherFocusReason);
        } else if (focus == "other") {
            QVERIFY(ShowActive(&other));
            otherBox->setFocus(Qt::OtherFocusReason);
        } else {
            box->clearFocus();
        }
        QTRY_COMPARE(QApplication::focusWidget(), focus == "box" ? box : focus == "other" ? otherBox : nullptr);
        AnnounceRecorder heard;
        Announce(announcer == "form" ? &form : button, QStringLiteral("1 と 11/12"));
        // Nothing for no text.
        Announce(&form, QString());
        QCOMPARE(heard.said, QStringList{"1 と 11/12"});
        QCOMPARE(heard.from, QList<QWidget*>{speaker == "box" ? static_cast<QWidget*>(box) : &form});
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && !defined(_WIN32)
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
#endif
};

FORM_TEST_MAIN(TestAnnounce)
#include "test_announce.moc"
