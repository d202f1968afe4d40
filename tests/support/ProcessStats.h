// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// What this process holds in memory (its resident set, on Windows its
// working set), in bytes; -1 where it cannot be read.
qint64 ResidentBytes();

// Hands back to the system what the C library's heap holds free (glibc keeps
// large freed blocks resident for reuse, and how much depends on the order of
// the allocations before), so that ResidentBytes after it reads what the
// process keeps rather than the peak it came from.
void ReturnFreedMemory();

// The processor time this process has used so far (user and system), in
// milliseconds: unlike std::clock(), which counts wall time on Windows.
qint64 CpuMilliseconds();
