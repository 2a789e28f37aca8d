// Two doubles side by side, for running the left and right channels' equal
// arithmetic in one instruction. Each lane's sum, difference and product is
// the IEEE double operation the scalar form performs, so a lane's result is
// bit for bit the scalar result (contraction stays off, as everywhere).
#pragma once

#include <cmath>

#include "kaltro/exact_arithmetic.h"

namespace kaltro {

// GCC's and clang's vector extension: lane-wise operators, and a scalar
// operand stands for itself in both lanes. Pairs live only in locals, which
// the compiler aligns: the effects that hold the channels live on hosts'
// heaps, and 32-bit Windows' malloc aligns to 8 bytes, not 16.
typedef double DoublePair __attribute__((vector_size(2 * sizeof(double))));

inline DoublePair pairOf(double left, double right) { return DoublePair{left, right}; }

// The C library's sine of each lane: there is no exact packed sine.
inline DoublePair sine(DoublePair a) { return DoublePair{std::sin(a[0]), std::sin(a[1])}; }

}  // namespace kaltro
