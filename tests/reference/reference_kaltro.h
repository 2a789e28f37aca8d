// A deliberately plain transcription of Kaltro's sound, kept apart from the
// code under test: the stereo loop with its glide, guard, recurrence and
// dither, written from the formulas alone. The tests compare the plug-ins'
// output with it bit for bit.
#pragma once

#include <cmath>
#include <cstdint>

namespace reference {

struct Stereo {
  // Per channel: low1, low2, low3, band1, band2, band3.
  double state[2][6] = {};
  // freqStart, freqEnd, resoStart, resoEnd, gainStart, gainEnd
  double glide[6] = {0.5, 0.5, 0.5, 0.5, 1.0, 1.0};
  std::uint32_t noise[2] = {0, 0};

  static std::uint32_t xorshift(std::uint32_t s) {
    s = s ^ (s << 13);
    s = s ^ (s >> 17);
    s = s ^ (s << 5);
    return s;
  }

  void setup(float a, float b, float c, double rate) {
    glide[0] = glide[1];
    glide[2] = glide[3];
    glide[4] = glide[5];
    glide[1] = std::pow((double)a, rate * 2.2675736961451248e-05 + 1.0) * 1.22;
    glide[3] = (1.0 - (double)b) * (1.0 - (double)b);
    if (glide[3] < 0.001) glide[3] = 0.001;
    glide[5] = (double)c / std::sqrt(glide[3]);
  }

  double step(int ch, double x, double f, double r, double g) {
    double* s = state[ch];
    s[0] = s[0] + f * s[3];
    s[1] = s[1] + f * s[4];
    s[3] = s[3] + f * (r * x - s[0] - r * s[3]);
    s[4] = s[4] + f * (r * (s[0] - std::sin(0.5 * s[5])) - s[1] - r * s[4]);
    s[2] = s[2] + f * s[4];
    s[5] = s[5] + f * (r * (s[1] - std::sin(0.5 * s[3])) - s[2] - r * s[5]);
    return (std::sin(s[4]) + s[2]) * g;
  }

  // frames of stereo audio; dither selects the 32-bit path's output dither.
  template <typename Sample>
  void run(const Sample* const in[2], Sample* const out[2], int frames, float a, float b, float c, double rate,
           bool dither) {
    setup(a, b, c, rate);
    for (int i = 0; i < frames; ++i) {
      double t = (double)(frames - 1 - i) / (double)frames;
      double f = t * glide[0] + (1 - t) * glide[1];
      double r = t * glide[2] + (1 - t) * glide[3];
      double g = (1 - t) * glide[5] + t * glide[4];
      double x[2];
      for (int ch = 0; ch < 2; ++ch) {
        x[ch] = (double)in[ch][i];
        if (std::fabs(x[ch]) < 1.18e-23) x[ch] = (double)noise[ch] * 1.18e-17;
      }
      double y[2];
      for (int ch = 0; ch < 2; ++ch) y[ch] = step(ch, x[ch], f, r, g);
      for (int ch = 0; ch < 2; ++ch) {
        int e = 0;
        std::frexp((double)(float)y[ch], &e);
        noise[ch] = xorshift(noise[ch]);
        if (dither) y[ch] = y[ch] + ((double)noise[ch] - 2147483647.0) * 5.5e-36 * std::pow(2.0, e + 62);
        out[ch][i] = (Sample)y[ch];
      }
    }
  }
};

}  // namespace reference
