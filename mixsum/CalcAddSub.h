// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <tuple>

// Sum (Op = 0) or difference (Op = 1, or any other value) of two mixed numbers
// IntF BunsiF/BunboF and IntB BunsiB/BunboB, as whole part W, numerator N and
// denominator D, reduced by a common divisor greater than 1. A denominator of 0
// means the operand has no fraction (its numerator is not used); D is 0 when
// neither operand has one. n/-d is read as -n/d. One carry or borrow at most, so
// improper input can give an improper answer. Raises EIntOverflow when any step
// does not fit in 32 bits.
std::tuple<std::int32_t, std::int32_t, std::int32_t>
CalcAddSub(std::int32_t IntF, std::int32_t BunsiF, std::int32_t BunboF,
           std::int32_t IntB, std::int32_t BunsiB, std::int32_t BunboB, std::int32_t Op);
