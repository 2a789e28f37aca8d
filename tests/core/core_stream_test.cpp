// The same stretch of filtered, dithered output must have the same bits in
// every build: natively, and in both Windows builds under wine. Each build
// checks the digests recorded here, so all of them agree with each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kaltro/dither.h"
#include "kaltro/filter_channel.h"
#include "kaltro/param_smoother.h"

namespace kaltro {
namespace {

struct Digest {
  std::uint64_t value = 0xcbf29ce484222325u;  // FNV-1a
  template <typename T>
  void add(T sample) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &sample, sizeof(T));
    for (unsigned char b : bytes) value = (value ^ b) * 0x100000001b3u;
  }
};

// Input made without the C library, so it is the same everywhere: noise,
// stretches of silence, full-scale steps and a slow ramp.
float inputSample(std::uint32_t& noise, int i) {
  advance(noise);
  const int section = (i / 700) % 4;
  if (section == 1) return 0.0f;
  if (section == 2) return (i / 23) % 2 ? 1.0f : -1.0f;
  const float ramp = static_cast<float>(i % 700) / 700.0f - 0.5f;
  return static_cast<float>(static_cast<std::int32_t>(noise)) * 0x1p-32f + ramp;
}

enum class Output { DitherDouble, DitherExtended, Double };

std::uint64_t renderStretch(Output output) {
  struct Block {
    int frames;
    float A, B, C;
    double rate;
  } blocks[] = {
      {512, 0.5f, 0.5f, 1.0f, 44100.0},  {0, 0.7f, 0.9f, 0.8f, 44100.0},
      {333, 0.7f, 0.95f, 0.8f, 44100.0}, {1, 0.2f, 1.0f, 1.0f, 48000.0},
      {1024, 0.9f, 1.0f, 0.5f, 96000.0}, {700, 0.35f, 0.7f, 1.0f, 44100.0},
  };
  ParamSmoother smoother;
  FilterChannel left, right;
  DitherState ditherL = 0xFFFF8000u, ditherR = 0x12345678u;
  std::uint32_t noiseL = 1u, noiseR = 2u;
  Digest digest;
  int i = 0;
  for (const Block& b : blocks) {
    beginBlock(smoother, b.A, b.B, b.C, b.rate);
    for (int n = 0; n < b.frames; ++n, ++i) {
      const double xL = guard(inputSample(noiseL, i), ditherL);
      const double xR = guard(inputSample(noiseR, i + 350), ditherR);
      const Coefficients k = blend(smoother, b.frames - 1 - n, b.frames);
      const double yL = tick(left, xL, k.f, k.r, k.g);
      const double yR = tick(right, xR, k.f, k.r, k.g);
      switch (output) {
        case Output::DitherDouble:
          digest.add(ditherToFloat(yL, ditherL));
          digest.add(ditherToFloat(yR, ditherR));
          break;
        case Output::DitherExtended:
          digest.add(ditherToFloatExtended(yL, ditherL));
          digest.add(ditherToFloatExtended(yR, ditherR));
          break;
        case Output::Double:
          advance(ditherL);
          advance(ditherR);
          digest.add(yL);
          digest.add(yR);
          break;
      }
    }
  }
  return digest.value;
}

TEST(CoreStream, SameBitsInEveryBuild) {
  struct Case {
    Output output;
    std::uint64_t digest;
  } cases[] = {
      {Output::DitherDouble, 0x241891ae9924fa3au},
      {Output::DitherExtended, 0x241891ae9924fa3au},
      {Output::Double, 0x19bbda7e6db5ec17u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.digest, renderStretch(c.output)) << std::hex << "0x" << renderStretch(c.output);
  }
}

}  // namespace
}  // namespace kaltro
