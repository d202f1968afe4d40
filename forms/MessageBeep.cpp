// SPDX-License-Identifier: MIT
#include "MessageBeep.h"

#include "platform/Beep.h"

namespace {

// Built on first use, so a hook set during another file's static initialisation is kept.
std::function<void(unsigned)>& BeepHook()
{
    static std::function<void(unsigned)> hook;
    return hook;
}

} // namespace

void MessageBeep(unsigned uType)
{
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (BeepHook())
        BeepHook()(uType);
    else
        PlaySystemSound(uType);
}

void SetMessageBeepHook(std::function<void(unsigned)> hook)
{
    BeepHook() = std::move(hook);
}
