// The noise source's steps for the stereo forms' two channels at once, in
// the lanes of small vectors: each lane is bit for bit the one-channel step
// of dither.h.
#pragma once

#include <cstdint>
#include <cstring>

#include "kaltro/dither.h"
#include "kaltro/double_pair.h"

namespace kaltro {

typedef DitherState DitherStatePair __attribute__((vector_size(2 * sizeof(DitherState))));
typedef float FloatPair __attribute__((vector_size(2 * sizeof(float))));

// Each state as a double, exactly. Packed conversions take signed integers,
// so the top bit moves into an offset of 2^31; both steps are exact.
inline DoublePair toDouble(DitherStatePair s) {
  typedef std::int32_t Int32Pair __attribute__((vector_size(2 * sizeof(std::int32_t))));
  return __builtin_convertvector((Int32Pair)(s ^ 0x80000000u), DoublePair) + 2147483648.0;
}

// Inputs are seldom tiny: the noise is made only when one is.
inline DoublePair guard(DoublePair x, DitherStatePair s) {
  typedef std::int64_t Int64Pair __attribute__((vector_size(2 * sizeof(std::int64_t))));
  const DoublePair magnitude = (DoublePair)((Int64Pair)x & 0x7FFFFFFFFFFFFFFF);
  const Int64Pair tiny = magnitude < kGuardThreshold;
  if (!(tiny[0] | tiny[1])) return x;
  return tiny ? toDouble(s) * kGuardScale : x;
}

// Both outputs rounded to float at once, and their exponents read from the
// one word that holds them (lane 0 in its low half: these targets are
// little-endian); a zero or subnormal float, which the table alone does not
// answer, takes the one-channel lookup.
inline FloatPair ditherToFloat(DoublePair y, DitherStatePair& s) {
  const FloatPair rounded = __builtin_convertvector(y, FloatPair);
  std::uint64_t bits;
  std::memcpy(&bits, &rounded, sizeof bits);
  const unsigned biasedL = (bits >> 23) & 0xFFu, biasedR = (bits >> 55) & 0xFFu;
  const DoublePair factor =
      biasedL != 0 && biasedR != 0
          ? DoublePair{kNoiseFactors.byBiasedExponent[biasedL], kNoiseFactors.byBiasedExponent[biasedR]}
          : DoublePair{noiseFactor(y[0], kNoiseFactors, kDitherScale), noiseFactor(y[1], kNoiseFactors, kDitherScale)};
  advance(s);
  return __builtin_convertvector(y + (toDouble(s) - kDitherCentre) * factor, FloatPair);
}

// The extended form for two channels: where both floats are normal and both
// double sums lie clear of a float midpoint, which is nearly always, the
// double sums' floats, as the one-channel form's fast path gives them;
// otherwise each lane by the one-channel form.
inline FloatPair ditherToFloatExtended(DoublePair y, DitherStatePair& s) {
  const FloatPair rounded = __builtin_convertvector(y, FloatPair);
  std::uint64_t bits;
  std::memcpy(&bits, &rounded, sizeof bits);
  const unsigned biasedL = (bits >> 23) & 0xFFu, biasedR = (bits >> 55) & 0xFFu;
  if (biasedL - 1u < 0xFEu && biasedR - 1u < 0xFEu) {
    const DitherStatePair next = nextDitherState(s);
    const DoublePair factor = {kNoiseFactors.byBiasedExponent[biasedL], kNoiseFactors.byBiasedExponent[biasedR]};
    const DoublePair z = y + (toDouble(next) - kDitherCentre) * factor;
    if (roundsToFloatAlike(z[0]) && roundsToFloatAlike(z[1])) {
      s = next;
      return __builtin_convertvector(z, FloatPair);
    }
  }
  DitherState left = s[0], right = s[1];
  const FloatPair out = {ditherToFloatExtended(y[0], left), ditherToFloatExtended(y[1], right)};
  s = DitherStatePair{left, right};
  return out;
}

}  // namespace kaltro
