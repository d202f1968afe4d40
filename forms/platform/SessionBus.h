// SPDX-License-Identifier: MIT
#pragma once

#include <thread>

// A session bus to connect to without libdbus's autolaunch (a fork and exec of
// dbus-launch): one named by DBUS_SESSION_BUS_ADDRESS, or the user's own
// socket "bus" in XDG_RUNTIME_DIR. Windows has no session bus.
bool SessionBusAddressKnown();

// Qt's accessibility bridge, on X11 and Wayland, connects to the session bus
// as soon as the form gives a control its first name or text, and waits for
// the connection (docs/PERFORMANCE.md has what that costs). Made on another
// thread from the start, the connection is under way while the fonts load, and
// the bridge finds it made. The thread making it, to be joined before the
// application object goes; none where there is no bus to connect to.
std::thread ConnectSessionBusEarly();
