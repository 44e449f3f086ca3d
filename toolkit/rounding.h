// The two rounding rules the layout depends on: the scene's own arithmetic
// rounds ties to even, the platform's MulDiv (used for density scaling) rounds
// halves away from zero.
#pragma once

#include <cstdint>

namespace zelvato {

// Nearest integer, ties to even, whatever the floating-point rounding mode.
std::int64_t RoundHalfEven(double value);

// a * b / c with a 64-bit intermediate, rounded to nearest with halves away
// from zero, like the Windows MulDiv. c must not be 0.
int MulDiv(int a, int b, int c);

}  // namespace zelvato
