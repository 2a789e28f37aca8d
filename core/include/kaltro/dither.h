// The per-channel 32-bit noise source: denormal guard before the filter,
// dither at the last bit of a float after it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kaltro/exact_arithmetic.h"
#include "kaltro/extended_float.h"

namespace kaltro {

using DitherState = std::uint32_t;

// xorshift32; never yields 0 from a non-zero state. State is DitherState,
// or a vector of them whose lanes each step alone (dither_pair.h).
template <typename State>
inline State nextDitherState(State s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

template <typename State>
inline void advance(State& s) {
  s = nextDitherState(s);
}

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
// 5.5e-36 rounded to the x87's 64-bit significand: 5.5e-36L on x86.
inline constexpr extended::Number kDitherScaleExtended{0xE9F1B252F0FEE9E2u, -181, false};

// The bits of y rounded to a float.
inline std::uint32_t floatBits(double y) {
  const float rounded = static_cast<float>(y);
  std::uint32_t bits;
  std::memcpy(&bits, &rounded, sizeof bits);
  return bits;
}

// The exponent frexp reports for y rounded to a float (y = m * 2^e with
// 0.5 <= |m| < 1, and 0 for zero), read from the float's bits instead of a
// library call. Infinities and NaN, for which frexp leaves e unspecified,
// give 0.
inline int floatExponent(double y) {
  const std::uint32_t bits = floatBits(y);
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

// The noise is (s - centre) * scale * 2^(e + 62). Scaling by a power of two
// is exact in this range, so that equals (s - centre) * (scale * 2^(e + 62)),
// and the factor in brackets can come from a table indexed by the float's
// biased exponent: one load and one multiplication instead of two.
template <typename Real>
struct NoiseFactors {
  Real byBiasedExponent[256];

  constexpr explicit NoiseFactors(Real scale) : byBiasedExponent{} {
    for (int biased = 0; biased < 256; ++biased) {
      // Zero, infinities and NaN have exponent 0; subnormals are handled apart.
      const int n = (biased == 0 || biased == 255 ? 0 : biased - 126) + 62;
      Real factor = scale;
      for (int i = 0; i < n; ++i) factor *= 2;
      for (int i = 0; i > n; --i) factor /= 2;
      byBiasedExponent[biased] = factor;
    }
  }
};

inline constexpr NoiseFactors<double> kNoiseFactors{kDitherScale};

template <typename Real>
inline Real noiseFactor(double y, const NoiseFactors<Real>& factors, Real scale) {
  const std::uint32_t bits = floatBits(y);
  if ((bits & 0x7FFFFFFFu) - 1u < 0x7FFFFFu)  // subnormal float: rare
    return scale * static_cast<Real>(powerOfTwo(floatExponent(y) + 62));
  return factors.byBiasedExponent[(bits >> 23) & 0xFFu];
}

// y plus noise of about +-0.9 float ulp at y's own exponent, centred on
// zero, in double precision, for an already advanced state and y's factor.
inline double withDoubleNoise(double y, DitherState advanced, double factor) {
  return y + (static_cast<double>(advanced) - kDitherCentre) * factor;
}

// The dither in double precision: the Windows builds' form.
inline float ditherToFloat(double y, DitherState& s) {
  advance(s);
  return static_cast<float>(withDoubleNoise(y, s, noiseFactor(y, kNoiseFactors, kDitherScale)));
}

// The same noise in 80-bit extended precision, rounded to double and then
// to float, for an already advanced state: the macOS build's form as
// defined, in integer arithmetic (extended_float.h). An infinite y stays
// itself and a NaN stays NaN, quieted, as on the x87, and the last
// rounding, to float, is the processor's own, as after the x87's sum.
inline float extendedNoiseToFloatInIntegers(double y, DitherState advanced) {
  std::uint64_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  if ((bits >> 52 & 0x7FF) == 0x7FF) return static_cast<float>(y);
  const extended::Number factor = {kDitherScaleExtended.significand,
                                   kDitherScaleExtended.exponent + floatExponent(y) + 62, false};
  const extended::Number noise = extended::times(factor, std::int64_t{advanced} - static_cast<std::int64_t>(kDitherCentre));
  return static_cast<float>(extended::toDouble(extended::sum(extended::fromDouble(y), noise)));
}

#if KALTRO_LONG_DOUBLE_IS_X87
inline constexpr long double kDitherScaleX87 = 5.5e-36L;
inline constexpr NoiseFactors<long double> kNoiseFactorsExtended{kDitherScaleX87};

// The same on the x87 itself, two to four times as fast as in integers
// (bench/extended_dither.cpp): at Output 0 every output is zero and takes
// this path, and the Audio Unit would be measurably slower there.
inline float extendedNoiseToFloatOnX87(double y, DitherState advanced) {
  const long double factor = noiseFactor(y, kNoiseFactorsExtended, kDitherScaleX87);
  const long double noise = static_cast<long double>(static_cast<double>(advanced) - kDitherCentre) * factor;
  const long double sum = static_cast<long double>(y) + noise;
  return static_cast<float>(static_cast<double>(sum));
}
#endif

inline float extendedNoiseToFloat(double y, DitherState advanced) {
#if KALTRO_LONG_DOUBLE_IS_X87
  return extendedNoiseToFloatOnX87(y, advanced);
#else
  return extendedNoiseToFloatInIntegers(y, advanced);
#endif
}

// How close, in its own ulps, a double may come to a point halfway between
// two floats before the double and the extended sums could round to
// different floats. For y whose float is normal, with exponent e, the noise
// is below 2^(e-24), and the double sum z lies within 2^(e-52) of the
// extended sum rounded to double: under 2^(e-52) from the noise's two
// roundings and its factors' (2^-52 of it), and 2^(e-53) each from rounding
// the two sums to double. z is at least 2^(e-2), so that is at most 4 of
// z's ulps; 64 leaves a wide margin.
inline constexpr std::uint64_t kFloatMidpointMargin = 64;

// True when z and every value within the margin round to the same float:
// z is in the range of normal floats and its bits below a float's last one
// are more than the margin away from one half.
inline bool roundsToFloatAlike(double z) {
  std::uint64_t bits;
  std::memcpy(&bits, &z, sizeof bits);
  const std::uint64_t biased = (bits >> 52) & 0x7FFu;
  if (biased < 1023 - 125 || biased > 1023 + 126) return false;  // not within [2^-125, 2^127)
  const std::uint64_t half = std::uint64_t{1} << 28, belowFloat = bits & ((half << 1) - 1);
  return (belowFloat > half ? belowFloat - half : half - belowFloat) > kFloatMidpointMargin;
}

// The extended form, computed in double wherever that gives its bits: the
// sum in double, and the extended sum only for the few that come within the
// margin of a float midpoint, for outputs that are zero or not normal as
// floats, and for non-finite ones.
inline float ditherToFloatExtended(double y, DitherState& s) {
  const std::uint32_t biased = (floatBits(y) >> 23) & 0xFFu;
  advance(s);
  if (biased - 1u < 0xFEu) {  // normal float: the table answers alone
    const double z = withDoubleNoise(y, s, kNoiseFactors.byBiasedExponent[biased]);
    if (roundsToFloatAlike(z)) return static_cast<float>(z);
  }
  return extendedNoiseToFloat(y, s);
}

}  // namespace kaltro
