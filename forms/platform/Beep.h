// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// The system's sounds behind MessageBeep (MessageBeep.h), which everything
// that sounds goes through, so that a test can hear it.

// Plays the system's sound of a MessageBeep type: on Windows the sound the
// user chose for that type; on X11 the X bell and on Wayland the desktop's
// "bell" event sound, whatever the type.
void PlaySystemSound(unsigned uType);

// The MessageBeep type a box with the stop icon sounds as it opens, where the
// box does not make that sound itself: on Windows the stop sound a native
// stop box makes (MB_ICONHAND); none on Linux, whose message boxes are silent.
std::optional<unsigned> StopBoxSound();
