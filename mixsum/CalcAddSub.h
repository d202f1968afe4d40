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

// The answer (W, N, D) of CalcAddSub as the window shows it. A negative answer
// comes as a negative whole part with a positive fraction (1 1/3 - 1 1/2 gives
// -1 5/6), and a negative numerator can meet a positive whole part. Where a
// fraction's sign differs from the whole part's, the value is folded anew so
// that both carry its sign: -1/6. Any other answer is shown as it is, improper
// or unreduced as it came. The folded parts always fit in 32 bits.
std::tuple<std::int32_t, std::int32_t, std::int32_t>
SignedAnswer(std::int32_t W, std::int32_t N, std::int32_t D);
