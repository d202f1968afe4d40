// SPDX-License-Identifier: MIT
#include "ProcessStats.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>

#include <malloc.h>

// Memory and processor time come from Win32 queries on the current process's pseudo-handle, which
// needs no closing.
qint64 ResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.WorkingSetSize);
}

void ReturnFreedMemory()
{
    ::_heapmin();
}

qint64 CpuMilliseconds()
{
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return -1;
    const auto ticks = [](const FILETIME& t) { return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // Kernel and user ticks are added before the division, so their remainders count too: 15000 +
    // 15000 gives 3 ms, not 2.
    return qint64((ticks(kernel) + ticks(user)) / 10000); // 100 ns units
}
