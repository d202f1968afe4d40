// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// What this process holds in memory (its resident set, on Windows its
// working set), in bytes; -1 where it cannot be read.
qint64 ResidentBytes();

// The processor time this process has used so far (user and system), in
// milliseconds: unlike std::clock(), which counts wall time on Windows.
qint64 CpuMilliseconds();
