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
// ignored when the program started (nohup). On Windows they are the
// system's: what it sends the windows at log-off and shutdown and what
// taskkill without /F sends them, and where the program has a console (the
// tests), its Ctrl+C, Ctrl+Break and closing.
void QuitOnTerminateSignal();

// The application's event loop, QApplication::exec(), which a terminate
// request ends; its exit status.
int RunApplicationLoop();
