// SPDX-License-Identifier: MIT
// The session bus a Linux desktop program may connect to early, on a thread
// of its own: only where libdbus need not fork to start dbus-launch.
#include "Application.h"
#include "FormTest.h"
#include "platform/SessionBus.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Puts the process into one environment per data row and compares what SessionBusAddressKnown()
// answers with the row's expectation. A row gives the bus address variable and what stands as
// "bus" in a fresh runtime folder: a real socket, a plain file, nothing, or no folder variable at
// all. The environment belongs to the whole process, so each run saves both variables first and
// puts them back on leaving.
class TestSessionBus : public QObject {
    Q_OBJECT

private slots:
    void sessionBusAddressKnown_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("bus"); // what XDG_RUNTIME_DIR holds as "bus"
        QTest::addColumn<bool>("known");
        QTest::newRow("an address in the environment") << QByteArray("unix:path=/nonexistent/bus") << "" << true;
        // The socket is there on purpose: the answer must be false although the runtime folder
        // alone would give true, as in the next row.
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
        // qgetenv gives an empty array for an unset variable and for an empty one, so whether it
        // was set is kept separately.
        const bool hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        // A failing QVERIFY or QCOMPARE returns from the function at once; the guard restores the
        // environment on that way out too.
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
            // Strictly less leaves room for the terminating zero, which the zeroed struct
            // supplies: with Linux's 108 bytes, a path of 107 fits and one of 108 fails here.
            QVERIFY(size_t(path.size()) < sizeof where.sun_path);
            std::copy(path.begin(), path.end(), where.sun_path);
            // Binding alone creates the socket file; nothing listens or accepts on it.
            QCOMPARE(::bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
        } else if (bus == u"file") {
            QFile file(busPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An empty address in a row means the variable is absent, not set to an empty string.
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
};

FORM_TEST_MAIN(TestSessionBus)
#include "test_session_bus.moc"
