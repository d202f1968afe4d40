// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// One size of an icon: size x size premultiplied ARGB pixels, row by row.
struct IconPixels {
    int size;
    const unsigned int* pixels;
};

// An icon with one pixmap per given size.
QIcon IconFromPixels(const IconPixels* images, int count);

// The program's window icon. Defined per program by mixcalc_window_icon (CMake),
// from the icon's PNG renderings at the sizes window lists and task bars show
// (16 to 64 px, enough for a device-pixel ratio of 2 too); the desktop's icon
// theme has the large ones.
QIcon WindowIcon();
