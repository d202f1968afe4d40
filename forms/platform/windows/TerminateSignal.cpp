// SPDX-License-Identifier: MIT
#include "platform/TerminateSignal.h"

#include <QCoreApplication>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// Windows has no SIGTERM. A program started from a console gets Ctrl+C,
// Ctrl+Break and the console's closing on a thread of the system's; the quit
// is queued to the event loop's thread. (A window closed by the system, at log
// off or by taskkill, is closed as the user would close it.)
BOOL WINAPI OnConsoleEvent(DWORD)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

void QuitOnTerminateSignal()
{
    static bool installed = false;
    if (!installed)
        installed = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}
