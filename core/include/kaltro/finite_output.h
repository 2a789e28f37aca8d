// What leaves the plug-in is always a number: a sample that would be NaN or
// infinite is written as 0.0 instead, since one such sample poisons every
// plug-in and bus after ours in the host's mix. A finite sample passes with
// its bits untouched. Branch-free, one mask per sample or pair.
#pragma once

#include <cstdint>
#include <cstring>

#include "kaltro/dither_pair.h"
#include "kaltro/double_pair.h"

namespace kaltro {

// All exponent bits set marks an infinity or a NaN, in either precision.
inline float finiteOrZero(float y) {
  std::uint32_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  return (bits & 0x7F800000u) != 0x7F800000u ? y : 0.0f;
}

inline double finiteOrZero(double y) {
  std::uint64_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  return (bits & 0x7FF0000000000000u) != 0x7FF0000000000000u ? y : 0.0;
}

inline FloatPair finiteOrZero(FloatPair y) {
  typedef std::int32_t Int32Pair __attribute__((vector_size(2 * sizeof(std::int32_t))));
  const Int32Pair exponent = (Int32Pair)y & 0x7F800000;
  return (FloatPair)((Int32Pair)y & (exponent != 0x7F800000));
}

// y - y is +0 for every finite y and NaN for infinities and NaNs: one
// packed compare, where SSE2 has none for 64-bit integers.
inline DoublePair finiteOrZero(DoublePair y) {
  typedef std::int64_t Int64Pair __attribute__((vector_size(2 * sizeof(std::int64_t))));
  return (DoublePair)((Int64Pair)y & (y - y == 0.0));
}

}  // namespace kaltro
