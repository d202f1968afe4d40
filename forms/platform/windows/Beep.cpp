// SPDX-License-Identifier: MIT
#include "platform/Beep.h"

#include <QAccessible>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void PlaySystemSound(unsigned uType)
{
    // The system's own: the sound the user chose for this type.
    ::MessageBeep(uType);
}

std::optional<unsigned> StopBoxSound()
{
    // Once a UI Automation client (a screen reader) has asked for the
    // program's windows, Qt's bridge is active and plays the stop sound itself
    // when the box raises its alert: a second one would sound twice.
    if (QAccessible::isActive())
        return std::nullopt;
    return MB_ICONHAND;
}
