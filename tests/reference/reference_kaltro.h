// A deliberately plain transcription of Kaltro's sound, kept apart from the
// code under test and written from the formulas alone: the glide, the guard,
// the recurrence and both dither forms, put together as the stereo loop of
// the VST and LV2 forms and as the Audio Unit's single channel. The tests
// compare the plug-ins' output with it bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "reference_extended.h"

namespace reference {

inline std::uint32_t xorshift(std::uint32_t s) {
  s = s ^ (s << 13);
  s = s ^ (s >> 17);
  s = s ^ (s << 5);
  return s;
}

// The next seed the C library's generator gives, which the plug-ins share
// with the test process (natively the same libc, under wine the same msvcrt).
inline std::uint32_t seed() {
  std::uint32_t s = 1;
  do s = 0u - static_cast<std::uint32_t>(std::rand());
  while (s < 16386u);
  return s;
}

// freqStart, freqEnd, resoStart, resoEnd, gainStart, gainEnd
struct Glide {
  double v[6] = {0.5, 0.5, 0.5, 0.5, 1.0, 1.0};

  void setup(float a, float b, float c, double rate) {
    v[0] = v[1];
    v[2] = v[3];
    v[4] = v[5];
    v[1] = std::pow((double)a, rate * 2.2675736961451248e-05 + 1.0) * 1.22;
    v[3] = (1.0 - (double)b) * (1.0 - (double)b);
    if (v[3] < 0.001) v[3] = 0.001;
    v[5] = (double)c / std::sqrt(v[3]);
  }

  // Sample i of a call of frames samples.
  void at(int i, int frames, double& f, double& r, double& g) const {
    double t = (double)(frames - 1 - i) / (double)frames;
    f = t * v[0] + (1 - t) * v[1];
    r = t * v[2] + (1 - t) * v[3];
    g = (1 - t) * v[5] + t * v[4];
  }
};

inline double guarded(double x, std::uint32_t noise) {
  return std::fabs(x) < 1.18e-23 ? (double)noise * 1.18e-17 : x;
}

// s: low1, low2, low3, band1, band2, band3
inline double step(double* s, double x, double f, double r, double g) {
  s[0] = s[0] + f * s[3];
  s[1] = s[1] + f * s[4];
  s[3] = s[3] + f * (r * x - s[0] - r * s[3]);
  s[4] = s[4] + f * (r * (s[0] - std::sin(0.5 * s[5])) - s[1] - r * s[4]);
  s[2] = s[2] + f * s[4];
  s[5] = s[5] + f * (r * (s[1] - std::sin(0.5 * s[3])) - s[2] - r * s[5]);
  return (std::sin(s[4]) + s[2]) * g;
}

enum class Output { Double, DitherDouble, DitherExtended };

// Advances the noise and gives the output sample in the form asked for.
inline double output(double y, std::uint32_t& noise, Output form) {
  int e = 0;
  std::frexp((double)(float)y, &e);
  noise = xorshift(noise);
  const double d = (double)noise - 2147483647.0;
  switch (form) {
    case Output::DitherDouble:
      return (float)(y + d * 5.5e-36 * std::pow(2.0, e + 62));
    case Output::DitherExtended:
      // In the x87's long double where there is one, else worked out exactly.
#if (defined(__i386__) || defined(__x86_64__)) && __LDBL_MANT_DIG__ == 64
      return (float)(double)((long double)y + (long double)d * 5.5e-36L * (long double)std::pow(2.0, e + 62));
#else
      return (float)extendedSum(y, d, e + 62);
#endif
    default:
      return y;
  }
}

// The stereo loop: one glide for both channels.
struct Stereo {
  double state[2][6] = {};
  Glide glide;
  std::uint32_t noise[2] = {0, 0};

  // Both noise states from the C library's generator, left then right, as
  // the stereo plug-ins seed theirs.
  void seedNoise() {
    noise[0] = seed();
    noise[1] = seed();
  }

  // frames of stereo audio; dither selects the 32-bit path's output dither.
  template <typename Sample>
  void run(const Sample* const in[2], Sample* const out[2], int frames, float a, float b, float c, double rate,
           bool dither) {
    glide.setup(a, b, c, rate);
    for (int i = 0; i < frames; ++i) {
      double f, r, g;
      glide.at(i, frames, f, r, g);
      double x[2];
      for (int ch = 0; ch < 2; ++ch) x[ch] = guarded((double)in[ch][i], noise[ch]);
      double y[2];
      for (int ch = 0; ch < 2; ++ch) y[ch] = step(state[ch], x[ch], f, r, g);
      for (int ch = 0; ch < 2; ++ch)
        out[ch][i] = (Sample)output(y[ch], noise[ch], dither ? Output::DitherDouble : Output::Double);
    }
  }
};

// The Audio Unit's channel: its own glide, the dither in 80-bit precision,
// every stride-th float read and written.
struct Channel {
  double state[6] = {};
  Glide glide;
  std::uint32_t noise = 1;

  void Seed() { noise = seed(); }

  void Process(const float* in, float* out, int frames, float a, float b, float c, double rate, int stride = 1) {
    glide.setup(a, b, c, rate);
    for (int i = 0; i < frames; ++i) {
      double f, r, g;
      glide.at(i, frames, f, r, g);
      const double y = step(state, guarded((double)in[i * stride], noise), f, r, g);
      out[i * stride] = (float)output(y, noise, Output::DitherExtended);
    }
  }
};

}  // namespace reference
