// One channel of Kaltro's Audio Unit sound, written out plainly from the
// formulas, apart from the code under test: the coefficient glide, the
// denormal guard, the three-section recurrence and the dither in 80-bit
// extended precision. The tests compare the unit's output with it bit for
// bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace au_test {

struct ReferenceChannel {
  double low1 = 0, low2 = 0, low3 = 0, band1 = 0, band2 = 0, band3 = 0;
  // freqStart, freqEnd, resoStart, resoEnd, gainStart, gainEnd
  double glide[6] = {0.5, 0.5, 0.5, 0.5, 1.0, 1.0};
  std::uint32_t noise = 1;

  // The next seed the C library's generator gives.
  void Seed() {
    noise = 1;
    do {
      noise = 0u - static_cast<std::uint32_t>(std::rand());
    } while (noise < 16386u);
  }

  // One processing call of frames samples, reading and writing every
  // stride-th float.
  void Process(const float* in, float* out, int frames, float a, float b, float c, double rate, int stride = 1) {
    glide[0] = glide[1];
    glide[2] = glide[3];
    glide[4] = glide[5];
    glide[1] = std::pow((double)a, rate * 2.2675736961451248e-05 + 1.0) * 1.22;
    glide[3] = (1.0 - (double)b) * (1.0 - (double)b);
    if (glide[3] < 0.001) glide[3] = 0.001;
    glide[5] = (double)c / std::sqrt(glide[3]);

    for (int i = 0; i < frames; ++i) {
      double x = (double)in[i * stride];
      if (std::fabs(x) < 1.18e-23) x = (double)noise * 1.18e-17;

      const double t = (double)(frames - 1 - i) / (double)frames;
      const double f = t * glide[0] + (1 - t) * glide[1];
      const double r = t * glide[2] + (1 - t) * glide[3];
      const double g = (1 - t) * glide[5] + t * glide[4];

      low1 = low1 + f * band1;
      low2 = low2 + f * band2;
      band1 = band1 + f * (r * x - low1 - r * band1);
      band2 = band2 + f * (r * (low1 - std::sin(0.5 * band3)) - low2 - r * band2);
      low3 = low3 + f * band2;
      band3 = band3 + f * (r * (low2 - std::sin(0.5 * band1)) - low3 - r * band3);
      const double y = (std::sin(band2) + low3) * g;

      int e = 0;
      std::frexp((double)(float)y, &e);
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const long double sum = (long double)y + (long double)((double)noise - 2147483647.0) * 5.5e-36L *
                                                   (long double)std::pow(2.0, e + 62);
      out[i * stride] = (float)(double)sum;
    }
  }
};

}  // namespace au_test
