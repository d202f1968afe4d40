// SPDX-License-Identifier: MIT
#include "ProcessStats.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>
#else
#include <QFile>

#include <ctime>
#include <unistd.h>
#endif

// Asks the system afresh on every call, through Win32 or through /proc and the POSIX clock, and
// turns its pages, ticks or nanoseconds into bytes and milliseconds; a failed read gives -1.
qint64 ResidentBytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.WorkingSetSize);
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm counts resident pages: 500 pages of 4096 bytes give 2048000.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
#endif
}

qint64 CpuMilliseconds()
{
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return -1;
    // The high half is widened to 64 bits first, since shifting a 32-bit value by 32 is undefined.
    const auto ticks = [](const FILETIME& t) { return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return qint64((ticks(kernel) + ticks(user)) / 10000); // 100 ns units
#else
    timespec used = {};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0)
        return -1;
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
#endif
}
