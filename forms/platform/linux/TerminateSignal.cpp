// SPDX-License-Identifier: MIT
#include "platform/TerminateSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int TerminateSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long the main thread has to take a signal between two events before
// the process ends without it: longer than any event the programs handle,
// short enough to be "at once" for whoever sent it.
constexpr int GraceSeconds = 2;

int wakeFds[2] = {-1, -1};
volatile sig_atomic_t heard = 0;
sem_t signalled; // the handler's word to the watchdog
sem_t taken;     // the main thread's word to the watchdog
bool inApplicationLoop = false; // the main thread's only

// Async-signal-safe: what the handler and the watchdog may call.
void RestoreDefaultActions()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int sig : TerminateSignals)
        ::sigaction(sig, &action, nullptr);
}

// Ends the process as the signal's default action does, so that whoever
// sent it sees the process ended by it.
[[noreturn]] void EndBy(int sig)
{
    RestoreDefaultActions();
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::kill(::getpid(), sig);
    ::_exit(128 + sig); // unreachable: the default action ends the process
}

// Only async-signal-safe calls here. The first signal wakes the main thread
// (through the pipe, between two events) and the watchdog; any signal after
// it takes the default action.
extern "C" void OnTerminate(int sig)
{
    const int savedErrno = errno;
    heard = sig;
    RestoreDefaultActions();
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[1], &byte, 1);
    ::sem_post(&signalled);
    errno = savedErrno;
}

// Ends the process by the signal if the main thread does not take it in time:
// a main thread that handles no events (busy, hung, not yet in a loop)
// cannot.
void Watch()
{
    while (::sem_wait(&signalled) != 0) {
    }
    timespec deadline = {};
    ::clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += GraceSeconds;
    int rc;
    while ((rc = ::sem_timedwait(&taken, &deadline)) != 0 && errno == EINTR) {
    }
    if (rc != 0)
        EndBy(heard);
}

// On the main thread, between two events.
void TakeSignal()
{
    char buffer[16];
    while (::read(wakeFds[0], buffer, sizeof buffer) > 0) {
    }
    if (!heard)
        return;
    ::sem_post(&taken);
    if (inApplicationLoop) {
        // quit() closes the windows first, a modal box's too, as closing
        // them by hand does; a window that would not close does not keep the
        // program either: exit() ends every loop.
        QCoreApplication::quit();
        QCoreApplication::exit(0);
        return;
    }
    // No loop that a quit would end (a test's wait, a box's loop in a test):
    // what was written so far goes out, and the process ends now.
    std::fflush(nullptr);
    EndBy(heard);
}

} // namespace

void QuitOnTerminateSignal()
{
    if (wakeFds[0] >= 0 || ::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    ::sem_init(&signalled, 0, 0);
    ::sem_init(&taken, 0, 0);
    std::thread(Watch).detach();
    auto* notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, &TakeSignal);
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    // One handler at a time: the first signal is the one heard.
    for (const int sig : TerminateSignals)
        sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESTART;
    for (const int sig : TerminateSignals) {
        struct sigaction old = {};
        // A signal ignored from the start (nohup, a shell's background job)
        // stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(sig, &action, nullptr);
    }
}

int RunApplicationLoop()
{
    inApplicationLoop = true;
    const int status = QCoreApplication::exec();
    inApplicationLoop = false;
    return status;
}
