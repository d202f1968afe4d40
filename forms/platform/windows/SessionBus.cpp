// SPDX-License-Identifier: MIT
#include "platform/SessionBus.h"

bool SessionBusAddressKnown()
{
    return false; // no session bus
}

std::thread ConnectSessionBusEarly()
{
    // Nothing to connect to.
    return {};
}
