// The per-channel 32-bit noise source: denormal guard before the filter,
// dither at the last bit of a float after it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kaltro/exact_arithmetic.h"

namespace kaltro {

using DitherState = std::uint32_t;

// xorshift32; never yields 0 from a non-zero state.
inline DitherState nextDitherState(DitherState s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

inline void advance(DitherState& s) { s = nextDitherState(s); }

// Draws from the C library's generator as found: Kaltro never seeds it.
// A draw of 0 gives state 0 and is drawn again; any other r gives 2^32 - r.
inline void seed(DitherState& s, int (*draw)() = std::rand) {
  s = 1;
  do {
    s = DitherState{0} - static_cast<DitherState>(draw());
  } while (s < 16386u);
}

inline constexpr double kGuardThreshold = 1.18e-23;
inline constexpr double kGuardScale = 1.18e-17;

// Keeps zeros and subnormals out of the filter. Reads the state left by the
// previous sample; does not advance it.
inline double guard(double x, DitherState s) {
  if (std::fabs(x) < kGuardThreshold) x = static_cast<double>(s) * kGuardScale;
  return x;
}

inline constexpr double kDitherCentre = 2147483647.0;
inline constexpr double kDitherScale = 5.5e-36;
inline constexpr long double kDitherScaleExtended = 5.5e-36L;

// The exponent frexp reports for y rounded to a float (y = m * 2^e with
// 0.5 <= |m| < 1, and 0 for zero), read from the float's bits instead of a
// library call. Infinities and NaN, for which frexp leaves e unspecified,
// give 0.
inline int floatExponent(double y) {
  const float rounded = static_cast<float>(y);
  std::uint32_t bits;
  std::memcpy(&bits, &rounded, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFFu);
  if (biased - 1u < 0xFEu) return biased - 126;  // normal
  const std::uint32_t mantissa = bits & 0x7FFFFFu;
  if (biased != 0 || mantissa == 0) return 0;  // infinity, NaN, zero
  return -117 - __builtin_clz(mantissa);       // subnormal: mantissa * 2^-149
}

// 2^n, exactly as pow(2.0, n) gives it, for the exponents the dither uses
// (n = e + 62 lies in [-86, 190], all normal doubles).
inline double powerOfTwo(int n) {
  const std::uint64_t bits = static_cast<std::uint64_t>(n + 1023) << 52;
  double p;
  std::memcpy(&p, &bits, sizeof p);
  return p;
}

// Noise of about +-0.9 float ulp at y's own exponent, centred on zero, in
// double precision: the Windows builds' form.
inline float ditherToFloat(double y, DitherState& s) {
  const int e = floatExponent(y);
  advance(s);
  y = y + (static_cast<double>(s) - kDitherCentre) * kDitherScale * powerOfTwo(e + 62);
  return static_cast<float>(y);
}

// The same noise in 80-bit extended precision, rounded to double and then
// to float: the macOS build's form.
inline float ditherToFloatExtended(double y, DitherState& s) {
  const int e = floatExponent(y);
  advance(s);
  const long double noise = static_cast<long double>(static_cast<double>(s) - kDitherCentre) *
                            kDitherScaleExtended * static_cast<long double>(powerOfTwo(e + 62));
  const long double sum = static_cast<long double>(y) + noise;
  return static_cast<float>(static_cast<double>(sum));
}

}  // namespace kaltro
