#include "kaltro/recovery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kaltro {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Recovery, OnlyANonFiniteChannelIsZeroed) {
  struct Case {
    FilterChannel channel;
    bool zeroed;
  } cases[] = {
      {{0.1, -0.2, 0.3, 0.4, -0.5, 1e300}, false},
      {{0.1, -0.2, 0.3, 0.4, -0.5, kNaN}, true},
      {{kInf, 0, 0, 0, 0, 0}, true},
      {{0, 0, 0, -kInf, 0, 0}, true},
  };
  for (Case& c : cases) {
    const FilterChannel before = c.channel;
    resetIfNotFinite(c.channel);
    const FilterChannel expected = c.zeroed ? FilterChannel{} : before;
    EXPECT_EQ(expected.low1, c.channel.low1);
    EXPECT_EQ(expected.low3, c.channel.low3);
    EXPECT_EQ(expected.band1, c.channel.band1);
    EXPECT_EQ(expected.band3, c.channel.band3);
  }
}

TEST(Recovery, NonFiniteStartValuesAreNotGlidedFrom) {
  ParamSmoother s;
  beginBlock(s, -0.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 48000.0);  // maps to NaN
  beginBlock(s, 0.5f, 0.5f, 1.0f, 48000.0);
  dropNonFiniteStarts(s);
  EXPECT_EQ(s.freqEnd, s.freqStart);
  EXPECT_EQ(s.resoEnd, s.resoStart);
  EXPECT_EQ(s.gainEnd, s.gainStart);
  const Coefficients first = blend(s, 99, 100);
  EXPECT_TRUE(std::isfinite(first.f) && std::isfinite(first.r) && std::isfinite(first.g));

  ParamSmoother finite;
  beginBlock(finite, 0.3f, 0.6f, 0.9f, 44100.0);
  const ParamSmoother before = finite;
  dropNonFiniteStarts(finite);
  EXPECT_EQ(before.freqStart, finite.freqStart);
  EXPECT_EQ(before.resoStart, finite.resoStart);
  EXPECT_EQ(before.gainStart, finite.gainStart);
}

}  // namespace
}  // namespace kaltro
