// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// The resident set of this process, in bytes; -1 where it cannot be read.
qint64 ResidentBytes();
