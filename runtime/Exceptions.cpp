// SPDX-License-Identifier: MIT
#include "Exceptions.h"

// The platform's own wording, half-width katakana included: the error report
// shows these texts as they stand.
EDivByZero::EDivByZero() : EIntError("0 による除算") {}

EIntOverflow::EIntOverflow() : EIntError("整数のｵｰﾊﾞｰﾌﾛｰ") {}
