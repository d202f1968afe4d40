// SPDX-License-Identifier: MIT
#include "TerminateSignal.h"

#include <QCoreApplication>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// Windows has no SIGTERM. A program started from a console gets Ctrl+C,
// Ctrl+Break and the console's closing on a thread of the system's; the quit
// is queued to the event loop's thread. (A window closed by the system, at log
// off or by taskkill, is closed as the user would close it.)
BOOL WINAPI OnConsoleEvent(DWORD)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return TRUE;
}
#else
int wakeFds[2] = {-1, -1};

// Only async-signal-safe calls here: the event loop does the rest.
extern "C" void OnTerminate(int)
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[1], &byte, 1);
}
#endif

} // namespace

void QuitOnTerminateSignal()
{
#ifdef _WIN32
    static bool installed = false;
    if (!installed)
        installed = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    if (wakeFds[0] >= 0 || ::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        while (::read(wakeFds[0], buffer, sizeof buffer) > 0) {
        }
        // Leaves every event loop, a modal box's included.
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
#endif
}
