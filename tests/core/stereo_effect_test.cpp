#include "kaltro/stereo_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "host_float_environment.h"
#include "refused_sample_rates.h"

namespace kaltro {
namespace {

TEST(StereoEffect, StartsAtTheTableDefaultsAnd44100Hz) {
  const StereoEffect effect;
  for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(kParamTable[i].defaultValue, effect.value(i)) << i;
  EXPECT_EQ(44100.0f, effect.sampleRate());
}

// The rate is held as a float; one no host runs at leaves it as it was.
TEST(StereoEffect, RefusesARateThatIsNoneAndKeepsItsOwn) {
  StereoEffect effect;
  ASSERT_TRUE(effect.setSampleRate(44100.5));
  EXPECT_EQ(44100.5f, effect.sampleRate());
  ASSERT_TRUE(effect.setSampleRate(0.1));
  EXPECT_EQ(0.1f, effect.sampleRate());
  ASSERT_TRUE(effect.setSampleRate(48000.0));
  for (double bad : kaltro_test::kRefusedSampleRates) {
    EXPECT_FALSE(StereoEffect::acceptsSampleRate(bad)) << bad;
    EXPECT_FALSE(effect.setSampleRate(bad)) << bad;
    EXPECT_EQ(48000.0f, effect.sampleRate()) << bad;
  }
}

// Saved as the values' bits, restored pinned.
TEST(StereoEffect, SavesItsValuesAndRestoresThemPinned) {
  StereoEffect effect;
  effect.setValue(kParamA, 0.25f);
  effect.setValue(kParamB, 3.0f);  // stored as given
  effect.setValue(kParamC, -0.0f);
  unsigned char saved[kStateChunkSize];
  effect.saveState(saved);
  const unsigned char expected[kStateChunkSize] = {0, 0, 0x80, 0x3E, 0, 0, 0x40, 0x40, 0, 0, 0, 0x80};
  EXPECT_EQ(0, std::memcmp(expected, saved, sizeof saved));
  StereoEffect restored;
  restored.restoreState(saved);
  EXPECT_EQ(0.25f, restored.value(kParamA));
  EXPECT_EQ(1.0f, restored.value(kParamB));
  EXPECT_TRUE(std::signbit(restored.value(kParamC)));
}

// One point for a parameter, at a block's first frame.
struct OnePoint {
  double value;
  bool taken = false;
  bool next(std::int32_t& offset, double& v) {
    if (taken) return false;
    taken = true;
    offset = 0;
    v = value;
    return true;
  }
  bool given() const { return true; }
};

// A host's value narrows to the float the sound is defined at, also where
// the host's thread flushes subnormal results to zero: 1e-39 is one.
TEST(StereoEffect, TakesABlocksValuesAsTheSameFloatsOnAHostAudioThread) {
  for (bool processed : {true, false}) {
    SCOPED_TRACE(processed ? "a block processed" : "a block refused");
    StereoEffect effect;
    OnePoint points[kNumParams] = {{0.5}, {0.5}, {1e-39}};
    EXPECT_TRUE(kaltro_test::onHostAudioThread([&] {
      if (processed)
        effect.process<PointValue::AppliesFrom, float>(points, 0, nullptr, nullptr);
      else
        effect.takeValues<PointValue::AppliesFrom>(points, 16);
    })) << "the host's environment is given back";
    EXPECT_EQ(static_cast<float>(1e-39), effect.value(kParamC));
  }
}

}  // namespace
}  // namespace kaltro
