// SPDX-License-Identifier: MIT
// The application object: its title, the session bus it may connect to
// early, the backstop for errors that slip past a handler's guard, and the
// desktop's font given back once the message loop runs.
#include "Application.h"
#include "Exceptions.h"
#include "FormTest.h"
#include "Fixture.h"

#include <QFile>
#include <QFontDatabase>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// An object whose event handling fails past every handler's guard.
class Unguarded : public QObject {
public:
    explicit Unguarded(int kind) : kind_(kind) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            Fail(kind_, "unguarded");
        return QObject::event(e);
    }

private:
    int kind_;
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("a plain name stays") << "/usr/bin/mixsum" << "mixsum";
        QTest::newRow("cut at the first dot, the rest lower case") << "MIXSUM.BIN" << "Mixsum";
        QTest::newRow("only the first dot counts") << "dir.d/MixProd.tar.gz" << "Mixprod";
        QTest::newRow("the first character keeps its case") << "mIXSUM" << "mixsum";
        QTest::newRow("non-ASCII letters are lowered too") << "ÄÖÜ" << "Äöü";
        QTest::newRow("a name that starts with a dot has no title") << "/opt/.mixsum" << "";
        QTest::newRow("one character stays as it is") << "M.exe" << "M";
    }
    void titleFromExecutable()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TitleFromExecutable(path), title);
    }

#ifndef _WIN32 // the session bus of a Linux desktop
    // Where the program may connect to the session bus on a thread of its own:
    // only where libdbus need not fork to start dbus-launch.
    void sessionBusAddressKnown_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("bus"); // what XDG_RUNTIME_DIR holds as "bus"
        QTest::addColumn<bool>("known");
        QTest::newRow("an address in the environment") << QByteArray("unix:path=/nonexistent/bus") << "" << true;
        QTest::newRow("an address to autolaunch") << QByteArray("autolaunch:") << "socket" << false;
        QTest::newRow("the runtime folder's socket") << QByteArray() << "socket" << true;
        QTest::newRow("a file that is no socket") << QByteArray() << "file" << false;
        QTest::newRow("no bus in the runtime folder") << QByteArray() << "" << false;
        QTest::newRow("no runtime folder") << QByteArray() << "unset" << false;
    }
    void sessionBusAddressKnown()
    {
        QFETCH(QByteArray, address);
        QFETCH(QString, bus);
        QFETCH(bool, known);
        const QByteArray oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const bool hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            hadAddress ? qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress) : qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            hadRuntime ? qputenv("XDG_RUNTIME_DIR", oldRuntime) : qunsetenv("XDG_RUNTIME_DIR");
        });
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString busPath = runtime.filePath(QStringLiteral("bus"));
        const QByteArray path = QFile::encodeName(busPath);
        int listening = -1;
        const auto closeSocket = qScopeGuard([&] {
            if (listening >= 0)
                ::close(listening);
        });
        if (bus == u"socket") {
            listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(listening >= 0);
            sockaddr_un where = {};
            where.sun_family = AF_UNIX;
            QVERIFY(size_t(path.size()) < sizeof where.sun_path);
            std::copy(path.begin(), path.end(), where.sun_path);
            QCOMPARE(::bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
        } else if (bus == u"file") {
            QFile file(busPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        if (bus == u"unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SessionBusAddressKnown(), known);
    }
#endif

    void applicationNameTowardTheDesktop()
    {
        QCOMPARE(Application->Title(), TitleFromExecutable(QCoreApplication::applicationFilePath()));
        QCOMPARE(QCoreApplication::applicationName(), Application->Title());
        QCOMPARE(QGuiApplication::desktopFileName(), Application->Title());
    }

    void theBackstopCatchesWhatSlipsPast_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one of ours") << 0 << "unguarded.";
        QTest::newRow("anything else") << 2 << "unknown error.";
    }
    void theBackstopCatchesWhatSlipsPast()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QWidget window;
        QVERIFY(ShowActive(&window));
        Unguarded target(kind);
        const auto seen = WithModalBoxes([&] {
            QEvent e(QEvent::User);
            QCoreApplication::sendEvent(&target, &e);
        });
        CHECK_ERROR_BOX(seen, shown);
    }

    // Last: it changes the application's font for whatever comes after. The
    // form is built in the stand-in font; once the message loop runs, the
    // desktop's font is back, so an error box reads in the user's font.
    void runGivesTheDesktopFontBackForTheErrorBox()
    {
        const QFont standIn = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(standIn); });
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QVERIFY2(standIn.families() != desktop.families(), "the desktop font is the stand-in: nothing to tell apart");
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCOMPARE(Application->Run(), 0);
        QCOMPARE(QApplication::font().families(), desktop.families());
        QCOMPARE(QApplication::font().pointSizeF(), desktop.pointSizeF());
    }
};

FORM_TEST_MAIN(TestApplication)
#include "test_application.moc"
