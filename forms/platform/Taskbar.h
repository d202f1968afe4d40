// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// Labels the taskbar's button of the main window with the application's
// title, apart from the window's caption, where the platform has a
// documented way: on X11 the window's icon name (_NET_WM_ICON_NAME), which
// the taskbars and icon boxes that show icon names take; on
// Windows the window's AppUserModel properties (its ID, and a relaunch
// command named by the title), which the taskbar names its pinned button
// by. Called before the window is shown.
void LabelTaskbarButton(QWidget* window, const QString& title);
