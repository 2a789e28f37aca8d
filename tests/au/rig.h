// A unit opened and initialised with a render callback for its input, next
// to one reference channel per channel, seeded as the unit's kernels are.
#pragma once

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "au_host.h"
#include "reference_kaltro.h"

namespace au_test {

struct Params {
  float a = 0.5f, b = 0.5f, c = 1.0f;
};

class Rig {
 public:
  // The C library's generator is pinned to seed first, so the test knows
  // the draws the kernels' resets make.
  Rig(UInt32 channels, Float64 rate, unsigned seed, UInt32 frames = 8192)
      : rate(rate), reference(channels) {
    input.channels = TestSignal(channels, frames);
    if (unit.SetChannels(rate, channels, channels) != noErr || input.ConnectTo(unit) != noErr) {
      throw std::runtime_error("rig setup failed");
    }
    std::srand(seed);
    if (AudioUnitInitialize(unit) != noErr) throw std::runtime_error("initialise failed");
    ReseedReference(seed);
  }

  // As the unit's reset does: zeroed filters and glides, fresh seeds.
  void ReseedReference(unsigned seed) {
    std::srand(seed);
    for (reference::Channel& r : reference) {
      r = reference::Channel{};
      r.Seed();
    }
  }

  void SetParams(const Params& p) {
    unit.SetParameter(0, p.a);
    unit.SetParameter(1, p.b);
    unit.SetParameter(2, p.c);
  }

  // What the reference makes of the input's next frames, in slices.
  Channels Expected(std::initializer_list<std::pair<UInt32, Params>> slices) {
    Channels out(reference.size());
    UInt32 start = expectedPosition;
    for (const auto& [frames, p] : slices) {
      for (std::size_t ch = 0; ch < reference.size(); ++ch) {
        out[ch].resize(out[ch].size() + frames);
        reference[ch].Process(input.channels[ch].data() + start, out[ch].data() + out[ch].size() - frames,
                              static_cast<int>(frames), p.a, p.b, p.c, rate);
      }
      start += frames;
    }
    expectedPosition = start;
    return out;
  }

  // The reference passes over frames of input it does not process.
  void SkipExpected(UInt32 frames) { expectedPosition += frames; }

  Channels Render(UInt32 frames, AudioUnitRenderActionFlags* flagsOut = nullptr) {
    Channels out(reference.size());
    AudioUnitRenderActionFlags flags = 0;
    EXPECT_EQ(noErr, RenderInPlace(unit, frames, out, flags));
    if (flagsOut) *flagsOut = flags;
    return out;
  }

  Float64 rate;
  Unit unit;
  InputSignal input;
  std::vector<reference::Channel> reference;
  UInt32 expectedPosition = 0;
};

// Bit for bit, channel by channel, with the first differing frame named.
inline void ExpectSameBits(const Channels& expected, const Channels& got, const char* what) {
  ASSERT_EQ(expected.size(), got.size()) << what;
  for (std::size_t ch = 0; ch < expected.size(); ++ch) {
    ASSERT_EQ(expected[ch].size(), got[ch].size()) << what << ", channel " << ch;
    for (std::size_t i = 0; i < expected[ch].size(); ++i) {
      if (std::memcmp(&expected[ch][i], &got[ch][i], sizeof(float)) != 0) {
        ADD_FAILURE() << what << ": channel " << ch << ", frame " << i << ": expected " << expected[ch][i]
                      << ", got " << got[ch][i];
        return;
      }
    }
  }
}

}  // namespace au_test
