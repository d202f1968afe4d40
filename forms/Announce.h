// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QString;
class QWidget;

// Has a screen reader speak text once, as a message, without moving the focus
// or changing anything on the screen. It is said from the control of form's
// window that has the keyboard focus (the form itself if none has), as
// screen readers speak messages only from where the focus is. Does nothing
// while no assistive technology listens.
void Announce(QWidget* form, const QString& text);

// Also hands every text to be said, and the widget it is said from, to hook,
// whether or not assistive technology listens, so a test can hear it
// (nullptr: no hook).
void SetAnnounceHook(std::function<void(const QString& text, QWidget* speaker)> hook);
