// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Product (Act = 0) or quotient (Act = 1) of two mixed numbers, the answer's
// fraction divided by the signed Gcd. An operand whose numerator or denominator
// is 0 is a plain whole number; an answer with no fraction has BunsiA = BunboA = 0.
// A divisor of value 0 raises EDivByZero, a step that does not fit in 32 bits
// EIntOverflow; the outputs are then left as they were. Any other Act writes no
// output.
void CalcMulDiv(std::int32_t IntF, std::int32_t BunsiF, std::int32_t BunboF, std::int32_t Act,
                std::int32_t IntB, std::int32_t BunsiB, std::int32_t BunboB,
                std::int32_t& IntA, std::int32_t& BunsiA, std::int32_t& BunboA);
