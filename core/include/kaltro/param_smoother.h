// Coefficient mapping and the linear glide that spans one processing call.
#pragma once

#include <cmath>

#include "kaltro/exact_arithmetic.h"

namespace kaltro {

// Start and end values of the three coefficients for the current call. The
// initial values are fixed constants, not the mapped defaults, so the first
// call after construction or reset glides from them.
struct ParamSmoother {
  double freqStart = 0.5;
  double freqEnd = 0.5;
  double resoStart = 0.5;
  double resoEnd = 0.5;
  double gainStart = 1.0;
  double gainEnd = 1.0;
};

struct Coefficients {
  double f;  // frequency coefficient
  double r;  // damping coefficient
  double g;  // output gain
};

// Nearest double to 1/44100: the rate is multiplied by it, never divided by
// 44100, so the exponent is 1 + rate/44100 rounded exactly this way.
inline constexpr double kInverseReferenceRate = 2.2675736961451248e-05;
inline constexpr double kFreqScale = 1.22;
inline constexpr double kMinimumDamping = 0.001;

// Once per processing call, before the first sample, also for empty calls.
inline void beginBlock(ParamSmoother& s, float A, float B, float C, double sampleRate) {
  s.freqStart = s.freqEnd;
  s.resoStart = s.resoEnd;
  s.gainStart = s.gainEnd;

  s.freqEnd = std::pow(static_cast<double>(A), sampleRate * kInverseReferenceRate + 1.0) * kFreqScale;

  const double undamped = 1.0 - static_cast<double>(B);
  s.resoEnd = undamped * undamped;
  if (s.resoEnd < kMinimumDamping) s.resoEnd = kMinimumDamping;  // a NaN is not below: it stays

  s.gainEnd = static_cast<double>(C) / std::sqrt(s.resoEnd);
}

// remaining counts down from frames - 1 at the first sample to 0 at the last,
// which therefore uses the end values exactly.
inline Coefficients blend(const ParamSmoother& s, int remaining, int frames) {
  const double t = static_cast<double>(remaining) / static_cast<double>(frames);
  const double u = 1.0 - t;
  return {t * s.freqStart + u * s.freqEnd,
          t * s.resoStart + u * s.resoEnd,
          u * s.gainEnd + t * s.gainStart};
}

}  // namespace kaltro
