// The benchmarks' realistic input: a few seconds of noise plus a sweep, and
// the settings they run at.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace kaltro_bench {

inline constexpr int kFrames = 3 * 44100;
inline constexpr double kSampleRate = 44100.0;

struct Setting {
  const char* name;
  float A, B, C;
};
inline constexpr Setting kDefault{"default", 0.5f, 0.5f, 1.0f};
inline constexpr Setting kHighResonance{"high-reso", 0.7f, 0.97f, 0.5f};
// Output at 0: every output is zero, for which the Audio Unit's 80-bit
// dither leaves its double fast path on every sample.
inline constexpr Setting kSilent{"silent", 0.5f, 0.5f, 0.0f};

// Noise at -12 dB plus a sine sweep from 40 Hz to 12 kHz; the right channel
// gets other noise.
inline std::vector<float> benchInput(std::uint32_t noiseSeed) {
  std::vector<float> x(kFrames);
  double phase = 0.0;
  for (int i = 0; i < kFrames; ++i) {
    noiseSeed ^= noiseSeed << 13;
    noiseSeed ^= noiseSeed >> 17;
    noiseSeed ^= noiseSeed << 5;
    const double noise = static_cast<std::int32_t>(noiseSeed) * 0x1p-31;
    const double hz = 40.0 * std::pow(300.0, static_cast<double>(i) / kFrames);
    phase += 6.283185307179586 * hz / kSampleRate;
    x[i] = static_cast<float>(0.25 * noise + 0.5 * std::sin(phase));
  }
  return x;
}

}  // namespace kaltro_bench
