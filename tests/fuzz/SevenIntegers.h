// SPDX-License-Identifier: MIT
#pragma once

// The seven 32-bit operands of one calculation, read little-endian from the
// fuzzer's bytes; missing bytes are 0, bytes past the 28th are ignored.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ExactFraction.h"

namespace fuzzinput {

struct Operands {
    exactfraction::Mixed f;
    std::int32_t op;
    exactfraction::Mixed b;
};

inline Operands Read(const std::uint8_t* data, std::size_t size)
{
    std::int32_t v[7] = {};
    for (std::size_t i = 0; i < 28 && i < size; ++i)
        v[i / 4] = static_cast<std::int32_t>(static_cast<std::uint32_t>(v[i / 4]) |
                                             std::uint32_t{data[i]} << (8 * (i % 4)));
    return {{v[0], v[1], v[2]}, v[3], {v[4], v[5], v[6]}};
}

[[noreturn]] inline void Finding(const char* what, const Operands& in, const char* sign)
{
    std::fprintf(stderr, "FINDING: %s: %d %d/%d %s %d %d/%d (op %d)\n", what, in.f.whole, in.f.num,
                 in.f.den, sign, in.b.whole, in.b.num, in.b.den, in.op);
    std::abort();
}

// Whether every field lies within [-limit, limit].
inline bool AllSmall(const Operands& in, std::int32_t limit)
{
    return exactfraction::IsSmall(in.f, limit) && exactfraction::IsSmall(in.b, limit);
}

}  // namespace fuzzinput
