// SPDX-License-Identifier: MIT
#include "platform/TerminateSignal.h"

#include <QCoreApplication>

#include <atomic>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// How long a console's request waits for the main thread to end the loop
// before the system's default action ends the process: for the console's
// closing the system itself waits about five seconds.
constexpr DWORD GraceMs = 2000;

std::atomic<bool> inApplicationLoop{false};
HANDLE loopEnded = nullptr; // set when the application's loop has returned

// Windows has no SIGTERM. What the system sends the windows (WM_CLOSE from
// taskkill without /F; WM_QUERYENDSESSION and WM_ENDSESSION at log-off and
// shutdown) Qt's own window procedure takes (see TerminateSignal.h). A
// console's Ctrl+C, Ctrl+Break and closing come here, on a thread of the
// system's: only a program with a console hears them, which the programs
// (Windows programs without one) have not, and the tests (console programs)
// have.
BOOL WINAPI OnConsoleEvent(DWORD)
{
    // No loop that a quit would end (a test's wait, a box's loop in a test):
    // the next handler, the system's, ends the process now.
    if (!inApplicationLoop.load())
        return FALSE;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // As on a close by hand; a window that would not close does not
            // keep the program either: exit() ends every loop.
            QCoreApplication::quit();
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    // When this returns the system goes on (for the console's closing, it
    // ends the process): only once the quit has run.
    return ::WaitForSingleObject(loopEnded, GraceMs) == WAIT_OBJECT_0 ? TRUE : FALSE;
}

} // namespace

void QuitOnTerminateSignal()
{
    if (loopEnded)
        return;
    loopEnded = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (loopEnded)
        ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int RunApplicationLoop()
{
    inApplicationLoop = true;
    const int status = QCoreApplication::exec();
    inApplicationLoop = false;
    if (loopEnded)
        ::SetEvent(loopEnded);
    return status;
}
