// SPDX-License-Identifier: MIT
#include "platform/Fonts.h"

// Both answers are fixed here: nothing is looked up or loaded.
bool UsesInstalledFormFont()
{
    return false;
}

void ProvideStandInFont()
{
}
