#include "MessageBeep.h"

#include <QApplication>

namespace {
std::function<void(unsigned)>& BeepHook()
{
    static std::function<void(unsigned)> hook;
    return hook;
}
} // namespace

void MessageBeep(unsigned uType)
{
    if (BeepHook())
        BeepHook()(uType);
    else
        QApplication::beep();
}

void SetMessageBeepHook(std::function<void(unsigned)> hook)
{
    BeepHook() = std::move(hook);
}
