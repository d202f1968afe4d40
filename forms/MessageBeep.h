// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// Sounds a system sound; type 0 is the desktop's default beep. Everything that
// beeps goes through here, so a test can hear it.
void MessageBeep(unsigned uType);

// Replaces the sound with a call of hook (nullptr restores the desktop beep).
void SetMessageBeepHook(std::function<void(unsigned)> hook);
