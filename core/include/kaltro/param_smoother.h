// Coefficient mapping and the linear glide that spans one processing call.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "kaltro/double_pair.h"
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

// Two smoothers side by side, lane 0 the first: for two channels that each
// glide on their own, run in the lanes of one pair.
struct ParamSmootherPair {
  DoublePair freqStart, freqEnd, resoStart, resoEnd, gainStart, gainEnd;
};

inline ParamSmootherPair pairOf(const ParamSmoother& a, const ParamSmoother& b) {
  return {pairOf(a.freqStart, b.freqStart), pairOf(a.freqEnd, b.freqEnd),   pairOf(a.resoStart, b.resoStart),
          pairOf(a.resoEnd, b.resoEnd),     pairOf(a.gainStart, b.gainStart), pairOf(a.gainEnd, b.gainEnd)};
}

// Value is double, or DoublePair for two smoothers' coefficients side by side.
template <typename Value>
struct BasicCoefficients {
  Value f;  // frequency coefficient
  Value r;  // damping coefficient
  Value g;  // output gain
};

using Coefficients = BasicCoefficients<double>;

// Nearest double to 1/44100: the rate is multiplied by it, never divided by
// 44100, so the exponent is 1 + rate/44100 rounded exactly this way.
inline constexpr double kInverseReferenceRate = 2.2675736961451248e-05;
inline constexpr double kFreqScale = 1.22;
inline constexpr double kMinimumDamping = 0.001;

// The end coefficients that three parameter values and a rate map to.
struct MappedCoefficients {
  double freq;
  double reso;
  double gain;
};

inline MappedCoefficients mapCoefficients(float A, float B, float C, double sampleRate) {
  MappedCoefficients m;
  m.freq = std::pow(static_cast<double>(A), sampleRate * kInverseReferenceRate + 1.0) * kFreqScale;
  const double undamped = 1.0 - static_cast<double>(B);
  m.reso = undamped * undamped;
  if (m.reso < kMinimumDamping) m.reso = kMinimumDamping;  // a NaN is not below: it stays
  m.gain = static_cast<double>(C) / std::sqrt(m.reso);
  return m;
}

// Once per processing call, before the first sample, also for empty calls:
// the previous end values become the start values.
inline void beginBlock(ParamSmoother& s, const MappedCoefficients& next) {
  s.freqStart = s.freqEnd;
  s.resoStart = s.resoEnd;
  s.gainStart = s.gainEnd;
  s.freqEnd = next.freq;
  s.resoEnd = next.reso;
  s.gainEnd = next.gain;
}

inline void beginBlock(ParamSmoother& s, float A, float B, float C, double sampleRate) {
  beginBlock(s, mapCoefficients(A, B, C, sampleRate));
}

// The last mapping: a call whose parameters and rate are bit for bit those
// of the one before reuses it and skips pow and sqrt, which would give the
// same values. Small blocks with steady parameters gain the most.
class MappingCache {
 public:
  const MappedCoefficients& map(float A, float B, float C, double sampleRate) {
    const Key key = keyOf(A, B, C, sampleRate);
    if (!valid_ || !key.sameAs(key_)) remap(key, A, B, C, sampleRate);
    return mapped_;
  }

 private:
  // Compared field by field, so that the new key stays in registers: a
  // byte compare of it would store it and load it back wider, which the
  // processor cannot forward.
  struct Key {
    std::uint32_t A, B, C;
    std::uint64_t sampleRate;
    bool sameAs(const Key& o) const { return A == o.A && B == o.B && C == o.C && sampleRate == o.sampleRate; }
  };
  // Out of line: the common call, which reuses the mapping, stays small
  // enough to inline into the processing call.
  [[gnu::noinline]] void remap(const Key& key, float A, float B, float C, double sampleRate) {
    mapped_ = mapCoefficients(A, B, C, sampleRate);
    key_ = key;
    valid_ = true;
  }
  static Key keyOf(float A, float B, float C, double sampleRate) {
    Key key{};
    std::memcpy(&key.A, &A, sizeof A);
    std::memcpy(&key.B, &B, sizeof B);
    std::memcpy(&key.C, &C, sizeof C);
    std::memcpy(&key.sampleRate, &sampleRate, sizeof sampleRate);
    return key;
  }

  Key key_{};
  MappedCoefficients mapped_{};
  bool valid_ = false;
};

// remaining counts down from frames - 1 at the first sample to 0 at the last,
// which therefore uses the end values exactly. Smoother is ParamSmoother, or
// a ParamSmootherPair whose lanes each blend as one smoother.
template <typename Smoother>
inline auto blend(const Smoother& s, int remaining, int frames) {
  const double t = static_cast<double>(remaining) / static_cast<double>(frames);
  const double u = 1.0 - t;
  return BasicCoefficients<decltype(s.freqStart)>{t * s.freqStart + u * s.freqEnd,
                                                  t * s.resoStart + u * s.resoEnd,
                                                  u * s.gainEnd + t * s.gainStart};
}

}  // namespace kaltro
