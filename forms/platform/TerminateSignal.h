// SPDX-License-Identifier: MIT
#pragma once

// From here on a request from outside to end the program ends it at once,
// whatever it is doing, instead of killing it where it stands or being lost:
// - while RunApplicationLoop() runs, as closing its windows does: the loop
//   ends, a modal box's with it, and the program returns with status 0;
// - anywhere else (before that loop, after it, in a test that waits in
//   QTest::qWait or in a modal box's own loop, a main thread that handles no
//   event for two seconds) the process ends as the request's default action
//   ends it, its output written out first where the main thread can.
// A second request ends the program by the default action at once.
// On Linux the requests are SIGTERM (a session ending, a service manager,
// kill), SIGINT (Ctrl+C) and SIGHUP (its terminal gone), each unless it was
// ignored when the program started (nohup). On Windows they are a console's
// Ctrl+C, Ctrl+Break and closing, which only a program with a console hears
// (the tests; the programs have none). What Windows sends the windows
// (WM_CLOSE from taskkill without /F, WM_QUERYENDSESSION and WM_ENDSESSION
// at log-off and shutdown) Qt's own window procedure takes: it closes the
// windows as the user would, and at the session's end quits the loop.
void QuitOnTerminateSignal();

// The application's event loop, QApplication::exec(), which a terminate
// request ends; its exit status.
int RunApplicationLoop();
