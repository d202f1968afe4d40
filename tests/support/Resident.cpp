// SPDX-License-Identifier: MIT
#include "Resident.h"

#include <QFile>
#include <QList>

#include <unistd.h>

// The one place that reads the process's memory: Linux's statm.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}
