/*
 * Runs one filter channel over an input in blocks, noting the values its three sines per sample
 * are taken of, and sums the library's sines over such a list.
 */
#include "sine_floor.h"

#include <cmath>

#include "kaltro/dither.h"
#include "kaltro/filter_channel.h"
#include "kaltro/param_smoother.h"

namespace kaltro_bench {

std::vector<double> recordSineArguments(const std::vector<float>& x, const Setting& s, int blockSize) {
  std::vector<double> arguments;
  arguments.reserve(3 * x.size());
  kaltro::ParamSmoother smoother;
  kaltro::FilterChannel channel;
  kaltro::DitherState dither = 0x12345678u;
  // blockSize must be above 0, or start would not advance; 1000 samples in blocks of 512 give 512
  // and then 488 frames.
  for (size_t start = 0; start < x.size(); start += blockSize) {
    const int frames = static_cast<int>(std::min<size_t>(blockSize, x.size() - start));
    kaltro::beginBlock(smoother, s.A, s.B, s.C, kSampleRate);
    for (int i = 0; i < frames; ++i) {
      const kaltro::Coefficients k = kaltro::blend(smoother, frames - 1 - i, frames);
      // Read before tick, so that the first argument comes from the previous sample's state, while
      // band1 and band2 are read after it.
      const double oldBand3 = channel.band3;
      kaltro::tick(channel, kaltro::guard(x[start + i], dither), k.f, k.r, k.g);
      kaltro::advance(dither);
      arguments.push_back(oldBand3 * 0.5);
      arguments.push_back(channel.band1 * 0.5);
      arguments.push_back(channel.band2);
    }
  }
  return arguments;
}

double sumOfSines(const std::vector<double>& arguments) {
  double sum = 0.0;
  for (double a : arguments) sum += std::sin(a);
  return sum;
}

}  // namespace kaltro_bench
