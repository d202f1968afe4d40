#pragma once

#include <QIcon>
#include <QString>

// The program's window icon, from the PNG renderings built into the program
// (mixcalc_window_icon in CMake): one per size, ":/icons/SIZE/NAME.png". Only
// the sizes window lists and task bars show, up to twice those for a
// device-pixel ratio of 2; the desktop's icon theme has the large ones.
QIcon LoadAppIcon(const QString& name);
