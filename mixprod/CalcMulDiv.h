// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Product (Act = 0) or quotient (Act = 1) of two mixed numbers IntF
// BunsiF/BunboF and IntB BunsiB/BunboB, as whole part IntA and fraction
// BunsiA/BunboA; any other Act writes no output. An operand whose numerator or
// denominator is 0 is a plain whole number (the other field is not used), and
// a negative whole part is added to its fraction: -1 1/2 is -1/2. The answer
// has the exact value, its fraction divided by the signed Gcd into lowest
// terms. A divisor of value 0 raises EDivByZero, a step that does not fit in
// 32 bits EIntOverflow; the outputs are then left as they were.
//
// The answer's form keeps these quirks on purpose (X/Y: the answer before its
// whole part is taken out):
// - No fraction is 0/0 when both factors are plain, or when Y <= X and Y
//   divides X: 2 × 3 = 6 0/0, 0 × 3 = 0 0/0, 1 1/2 ÷ 0 3/4 = 2 0/0.
// - Where Y > X the whole part stays 0 and the fraction holds the whole value,
//   whole or improper as it may be: an answer of 0 is 0/1 (0 × 1 1/2 = 0 0/1,
//   0 ÷ 3 = 0 0/1), and -1 1/2 ÷ 0 1/2 = 0 -1/1, -7 ÷ 2 = 0 7/-2.
// - The sign can land in the denominator: 0 -1/2 × 0 1/3 = 0 1/-6,
//   7 ÷ -2 = -3 1/-2.
void CalcMulDiv(std::int32_t IntF, std::int32_t BunsiF, std::int32_t BunboF, std::int32_t Act,
                std::int32_t IntB, std::int32_t BunsiB, std::int32_t BunboB,
                std::int32_t& IntA, std::int32_t& BunsiA, std::int32_t& BunboA);
