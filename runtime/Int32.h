// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Signed 32-bit arithmetic that never wraps and never traps: a result that does
// not fit raises EIntOverflow, a division by zero raises EDivByZero.
std::int32_t Add32(std::int32_t a, std::int32_t b);
std::int32_t Sub32(std::int32_t a, std::int32_t b);
std::int32_t Mul32(std::int32_t a, std::int32_t b);
std::int32_t Neg32(std::int32_t a);
// Truncating division; the remainder takes the sign of the dividend.
std::int32_t Div32(std::int32_t a, std::int32_t b);
std::int32_t Rem32(std::int32_t a, std::int32_t b);
