// SPDX-License-Identifier: MIT
#include "platform/Taskbar.h"

#include <QWidget>

void LabelTaskbarButton(QWidget* window, const QString& title)
{
    // Qt's X11 backend writes it as the window's icon name. Wayland has no
    // such name: its docks label a window by its application ID, the desktop
    // entry's name.
    window->setWindowIconText(title);
}
