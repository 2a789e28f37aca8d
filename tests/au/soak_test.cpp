// A short soak through the built bundle: two million stereo frames in
// random slices of 0 to the maximum frames per slice, in place and into
// host buffers, with random parameter writes including out-of-range and
// NaN values, and bursts of NaN, infinite, subnormal and full-scale input.
// Whenever a render's input and parameters were valid its output is finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "au_host.h"

namespace au_test {
namespace {

constexpr UInt32 kMaxFrames = 4096;

struct BurstySource {
  std::mt19937 random{1234};
  bool hostile = false;  // this render's input holds a bad sample

  static OSStatus Render(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
                         AudioBufferList* ioData) {
    auto& self = *static_cast<BurstySource*>(refCon);
    static const float kBad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    static const float kEdge[] = {std::numeric_limits<float>::denorm_min(), 1.0f, -1.0f, 0.0f};
    const bool burst = self.random() % 16 == 0;
    self.hostile = false;
    for (UInt32 b = 0; b < ioData->mNumberBuffers; ++b) {
      auto* samples = static_cast<float*>(ioData->mBuffers[b].mData);
      for (UInt32 i = 0; i < frames; ++i) {
        const std::uint32_t r = self.random();
        if (burst && r % 7 == 0) {
          samples[i] = kBad[r % 3];
          self.hostile = true;
        } else if (r % 5 == 0) {
          samples[i] = kEdge[r % 4];  // subnormal and full scale are valid input
        } else {
          samples[i] = static_cast<float>(static_cast<std::int32_t>(r)) * 0x1p-31f;
        }
      }
    }
    return noErr;
  }
};

TEST(KaltroSoak, ValidRendersStayFiniteThroughEveryAbuse) {
  Unit unit;
  BurstySource source;
  const AURenderCallbackStruct callback{&BurstySource::Render, &source};
  ASSERT_EQ(noErr, unit.Set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, callback));
  ASSERT_EQ(noErr, AudioUnitInitialize(unit));

  std::mt19937 random(99);
  const float kInvalid[] = {std::numeric_limits<float>::quiet_NaN(), -0.5f, 1.5f, 40.0f, -1e30f,
                            std::numeric_limits<float>::infinity()};
  Channels out(2, std::vector<float>(kMaxFrames));
  long frames = 0, checked = 0;
  while (frames < 2000000) {
    if (random() % 4 == 0) {
      const auto id = static_cast<AudioUnitParameterID>(random() % 3);
      const float value = random() % 5 == 0 ? kInvalid[random() % 6] : static_cast<float>(random() % 1001) / 1000.0f;
      ASSERT_EQ(noErr, unit.SetParameter(id, value));
    }
    bool validParameters = true;
    for (AudioUnitParameterID id = 0; id < 3; ++id) {
      const float v = unit.Parameter(id);
      validParameters = validParameters && v >= 0.0f && v <= 1.0f;
    }
    const UInt32 n = random() % (kMaxFrames + 1);
    AudioUnitRenderActionFlags flags = 0;
    const bool inPlace = random() % 2 != 0;
    for (auto& channel : out) channel.resize(kMaxFrames);  // in place, the last render's length
    ASSERT_EQ(noErr, inPlace ? RenderInPlace(unit, n, out, flags) : RenderInto(unit, n, out, flags))
        << n << " frames" << (inPlace ? " in place" : "");
    if (validParameters && !source.hostile) {
      ++checked;
      for (int ch = 0; ch < 2; ++ch) {
        for (UInt32 i = 0; i < n; ++i) {
          ASSERT_TRUE(std::isfinite(out[ch][i])) << "frame " << i << " of a valid render after " << frames;
        }
      }
    }
    frames += n;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace au_test
