// SPDX-License-Identifier: MIT
#include "platform/SessionBus.h"

#include "WindowSystem.h"

#include <QDBusConnection>

#include <sys/stat.h>
#include <unistd.h>

bool SessionBusAddressKnown()
{
    // Where libdbus looks before it falls back to autolaunch.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return !address.contains("autolaunch:");
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus = {};
    return !runtimeDir.isEmpty() && ::stat((runtimeDir + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode) && bus.st_uid == ::getuid();
}

std::thread ConnectSessionBusEarly()
{
    // Only to a bus whose address is known: otherwise libdbus forks to run
    // dbus-launch, and a child forked while this thread's sibling holds a lock
    // (the sanitizers' allocator's, for one) never gets to exec it; connecting
    // then hangs, and the form with it. Left to the bridge, that fork happens
    // while the form's thread waits.
    if (!OnLinuxDesktop() || !SessionBusAddressKnown())
        return {};
    return std::thread([] { QDBusConnection::sessionBus(); });
}
