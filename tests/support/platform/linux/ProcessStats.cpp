// SPDX-License-Identifier: MIT
#include "ProcessStats.h"

#include <QFile>

#include <ctime>
#include <malloc.h>
#include <unistd.h>

// Takes memory from /proc and processor time from the process clock, both read afresh on each
// call.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

void ReturnFreedMemory()
{
    ::malloc_trim(0);
}

qint64 CpuMilliseconds()
{
    timespec used = {};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0)
        return -1;
    // Whole milliseconds, rounded down: 2 s and 345678901 ns give 2000 + 345 = 2345.
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}
