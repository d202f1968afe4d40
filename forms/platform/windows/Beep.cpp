// SPDX-License-Identifier: MIT
#include "platform/Beep.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void PlaySystemSound(unsigned uType)
{
    // The system's own: the sound the user chose for this type.
    ::MessageBeep(uType);
}
