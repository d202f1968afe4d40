// SPDX-License-Identifier: MIT
// A terminate signal ends the program or the test it reaches at once: each
// case starts this test again as a child in one state (the application loop
// running, a test waiting, a main thread taking no events), signals it, and
// reads how it ended. The child's standard output is a pipe, so what it
// wrote without flushing comes out only if it ended cleanly.
#include "Application.h"
#include "FormTest.h"
#include "platform/TerminateSignal.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

const char* const ChildVariable = "MIXCALC_TERMINATE_CHILD";

// Said on standard error, which is not buffered, once the child is in the
// state to be signalled.
void SayReady()
{
    std::fputs("ready\n", stderr);
}

int RunChild(const QByteArray& state, TApplication& app)
{
    std::fputs("unflushed\n", stdout);
    if (state == "loop") {
        QTimer::singleShot(0, &SayReady);
        return app.Run();
    }
    if (state == "loop-box") {
        // The error box's state: a modal box's own loop inside the
        // application's.
        QTimer::singleShot(0, [] {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Child"), QStringLiteral("open"));
            QTimer::singleShot(0, &SayReady);
            box.exec();
            std::fputs("after the box\n", stdout);
        });
        return app.Run();
    }
    if (state == "early") {
        // Signalled while it starts, before its loop.
        SayReady();
        ::usleep(200 * 1000);
        return app.Run();
    }
    if (state == "wait") {
        // A test waiting for something that does not come.
        SayReady();
        QTest::qWait(120 * 1000);
        std::fputs("wait ended\n", stdout);
        return 0;
    }
    if (state == "box-in-test") {
        // A test with a modal box open: no application loop around it.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Child"), QStringLiteral("open"));
        QTimer::singleShot(0, &SayReady);
        box.exec();
        std::fputs("after the box\n", stdout);
        return 0;
    }
    if (state == "no-events") {
        // A main thread that takes no events: busy, hung, or in a blocking
        // call. Each signal it hears is told.
        SayReady();
        for (;;) {
            ::pause();
            std::fputs("heard\n", stderr);
        }
    }
    std::fprintf(stderr, "unknown child state %s\n", state.constData());
    return 2;
}

struct Ending {
    bool bySignal = false;
    int code = -1; // the exit status, or the signal
    QByteArray out;
    QByteArray err;
    qint64 afterMs = -1; // from the first signal
};

class Child {
public:
    explicit Child(const QByteArray& state, bool ignoreHangUp = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), QString::fromLatin1(state));
        process_.setProcessEnvironment(env);
        if (ignoreHangUp)
            process_.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
        process_.start(QCoreApplication::applicationFilePath(), {});
    }
    ~Child()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Waits until the child says TEXT on standard error; false if it ends or
    // takes a minute.
    bool WaitFor(const QByteArray& text)
    {
        QElapsedTimer clock;
        clock.start();
        while (!err_.contains(text)) {
            if (clock.elapsed() > 60000 || process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
            err_ += process_.readAllStandardError();
        }
        return true;
    }

    void Signal(int sig)
    {
        if (!signalled_.isValid())
            signalled_.start();
        ::kill(pid_t(process_.processId()), sig);
    }

    // How it ended, within half a minute (the child's waits are longer).
    Ending End()
    {
        Ending e;
        if (!process_.waitForFinished(30000))
            return e;
        e.afterMs = signalled_.elapsed();
        e.bySignal = process_.exitStatus() == QProcess::CrashExit;
        e.code = process_.exitCode();
        e.out = process_.readAllStandardOutput();
        e.err = err_ + process_.readAllStandardError();
        return e;
    }

private:
    QProcess process_;
    QByteArray err_;
    QElapsedTimer signalled_;
};

QString Describe(const Ending& e)
{
    if (e.afterMs < 0)
        return QStringLiteral("still running half a minute after the signal");
    return QStringLiteral("%1 %2 after %3 ms; out: %4; err: %5")
        .arg(e.bySignal ? QStringLiteral("signal") : QStringLiteral("status"))
        .arg(e.code)
        .arg(e.afterMs)
        .arg(QString::fromLocal8Bit(e.out), QString::fromLocal8Bit(e.err));
}

} // namespace

class TestTerminateSignal : public QObject {
    Q_OBJECT
private slots:
    void signalEndsTheApplicationLoop_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("sig");
        QTest::addColumn<QByteArray>("out");
        const std::pair<const char*, int> requests[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
        for (const auto& [name, sig] : requests) {
            QTest::addRow("loop, %s", name) << QByteArray("loop") << sig << QByteArray("unflushed\n");
            QTest::addRow("modal box in the loop, %s", name)
                << QByteArray("loop-box") << sig << QByteArray("unflushed\nafter the box\n");
        }
        QTest::addRow("before the loop, SIGTERM") << QByteArray("early") << int(SIGTERM) << QByteArray("unflushed\n");
    }
    // As closing the windows does: the loops end, the code after them runs,
    // the program returns with status 0.
    void signalEndsTheApplicationLoop()
    {
        QFETCH(QByteArray, state);
        QFETCH(int, sig);
        QFETCH(QByteArray, out);
        Child child(state);
        QVERIFY(child.WaitFor("ready"));
        child.Signal(sig);
        const Ending e = child.End();
        QVERIFY2(!e.bySignal && e.code == 0, qPrintable(Describe(e)));
        QCOMPARE(e.out, out);
    }

    void signalWithoutTheLoopEndsTheProcessByIt_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<bool>("flushed");
        QTest::newRow("a test waiting") << QByteArray("wait") << true;
        QTest::newRow("a test with a modal box open") << QByteArray("box-in-test") << true;
        // Only the watchdog can end it: what was not flushed is lost, as
        // with the default action.
        QTest::newRow("a main thread taking no events") << QByteArray("no-events") << false;
    }
    // Ended by the signal, as its default action ends a process, so that
    // whoever sent it (CTest, a shell) sees it so; what the main thread could
    // still write out is written; the code after the wait never runs.
    void signalWithoutTheLoopEndsTheProcessByIt()
    {
        QFETCH(QByteArray, state);
        QFETCH(bool, flushed);
        Child child(state);
        QVERIFY(child.WaitFor("ready"));
        child.Signal(SIGTERM);
        const Ending e = child.End();
        QVERIFY2(e.bySignal && e.code == SIGTERM, qPrintable(Describe(e)));
        if (flushed)
            QCOMPARE(e.out, QByteArray("unflushed\n"));
    }

    // A second signal takes its default action at once, without waiting for
    // the first one's end.
    void secondSignalTakesTheDefaultAction()
    {
        Child child("no-events");
        QVERIFY(child.WaitFor("ready"));
        child.Signal(SIGTERM);
        QVERIFY(child.WaitFor("heard"));
        child.Signal(SIGINT);
        const Ending e = child.End();
        QVERIFY2(e.bySignal && e.code == SIGINT, qPrintable(Describe(e)));
        QCOMPARE(e.err.count("heard"), 1);
    }

    // nohup's promise holds: a signal ignored when the program started is
    // not taken up; the next one still ends it.
    void signalIgnoredFromTheStartStaysIgnored()
    {
        Child child("wait", true);
        QVERIFY(child.WaitFor("ready"));
        child.Signal(SIGHUP);
        child.Signal(SIGTERM);
        const Ending e = child.End();
        QVERIFY2(e.bySignal && e.code == SIGTERM, qPrintable(Describe(e)));
    }
};

int main(int argc, char** argv)
{
    PrepareFormTest();
    const QByteArray state = qgetenv(ChildVariable);
    TApplication app(argc, argv);
    if (!state.isEmpty())
        return RunChild(state, app);
    CloseStrayBoxes();
    TestTerminateSignal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_terminate_signal.moc"
