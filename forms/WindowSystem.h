// SPDX-License-Identifier: MIT
#pragma once

#include <QGuiApplication>

// A Wayland client may neither place its windows nor activate them itself:
// the compositor does both.
inline bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// X11 or Wayland: the desktops with a session bus and Qt's AT-SPI bridge.
inline bool OnLinuxDesktop()
{
    return OnWayland() || QGuiApplication::platformName() == QLatin1String("xcb");
}
