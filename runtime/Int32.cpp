// SPDX-License-Identifier: MIT
#include "Int32.h"

#include <limits>

#include "Exceptions.h"

namespace {
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
}

std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

std::int32_t Sub32(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

std::int32_t Mul32(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

std::int32_t Neg32(std::int32_t a)
{
    return Sub32(0, a);
}

// Both checks come before the operator: in C++ either case is undefined
// behaviour, and on x86 the instruction traps and kills the process.
std::int32_t Div32(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw EDivByZero();
    if (a == kMin && b == -1)
        throw EIntOverflow();
    return a / b;
}

// The remainder of the most negative value by -1 would be 0, but the hardware
// divides to get it and the quotient does not fit: it fails like the division.
std::int32_t Rem32(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw EDivByZero();
    if (a == kMin && b == -1)
        throw EIntOverflow();
    return a % b;
}
