// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <limits>

// The ends of the 32-bit range, for the test tables. One definition for every
// test file, so that they can also be compiled as one (unity build).
inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
