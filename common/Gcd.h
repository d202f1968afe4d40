// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Greatest common divisor by Euclid's remainder rule. The result keeps the sign
// the remainders give it: it can be negative when an argument is. Gcd of the
// most negative value and -1 (either way round) raises EIntOverflow.
std::int32_t Gcd(std::int32_t a, std::int32_t b);

// Least common multiple of two positive values, as (a div Gcd) * b. Exact
// whenever it fits in 32 bits; raises EIntOverflow when it does not.
std::int32_t Lcm(std::int32_t a, std::int32_t b);
