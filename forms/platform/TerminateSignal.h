// SPDX-License-Identifier: MIT
#pragma once

// From here on SIGTERM (a session ending, a service manager, kill) ends the
// program as closing its windows does, with exit status 0, instead of killing
// it where it stands; on Windows, so do a console's Ctrl+C, Ctrl+Break and
// closing, where the program was started from one.
void QuitOnTerminateSignal();
