#include "kaltro/recovery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "kaltro/stereo_path.h"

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

// The stereo loop tests only band3 at the end of a call: after a tick a
// non-finite value in any field must show there.
TEST(Recovery, AfterATickAnyNonFiniteFieldShowsInBand3) {
  double FilterChannel::*const fields[] = {&FilterChannel::low1,  &FilterChannel::low2,  &FilterChannel::low3,
                                           &FilterChannel::band1, &FilterChannel::band2, &FilterChannel::band3};
  struct Coefficients {
    double f, r, g;
  } const coefficients[] = {{0.3, 0.25, 2.0}, {0.0, 0.25, 2.0}, {1.22, 0.001, 1.0}, {0.5, 0.0, 0.0}};
  for (double FilterChannel::*field : fields) {
    for (double bad : {kNaN, kInf, -kInf}) {
      for (const Coefficients& k : coefficients) {
        FilterChannel c{0.1, -0.2, 0.3, 0.4, -0.5, 0.6};
        c.*field = bad;
        tick(c, 0.25, k.f, k.r, k.g);
        EXPECT_FALSE(std::isfinite(c.band3)) << bad << " f " << k.f << " r " << k.r;
      }
    }
  }
}

TEST(Recovery, NonFiniteStartValuesAreNotGlidedFrom) {
  ParamSmoother s;
  beginBlock(s, -0.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 48000.0);  // maps to NaN
  beginBlock(s, 0.5f, 0.5f, 1.0f, 48000.0);
  dropInvalidStarts(s);
  EXPECT_EQ(s.freqEnd, s.freqStart);
  EXPECT_EQ(s.resoEnd, s.resoStart);
  EXPECT_EQ(s.gainEnd, s.gainStart);
  const Coefficients first = blend(s, 99, 100);
  EXPECT_TRUE(std::isfinite(first.f) && std::isfinite(first.r) && std::isfinite(first.g));

  ParamSmoother finite;
  beginBlock(finite, 0.3f, 0.6f, 0.9f, 44100.0);
  const ParamSmoother before = finite;
  dropInvalidStarts(finite);
  EXPECT_EQ(before.freqStart, finite.freqStart);
  EXPECT_EQ(before.resoStart, finite.resoStart);
  EXPECT_EQ(before.gainStart, finite.gainStart);
}

TEST(Recovery, OnlyAReturnFromOutOfRangeCoefficientsStartsAfresh) {
  struct Params {
    float A, B, C;
  };
  struct Case {
    const char* what;
    Params before, after;
    double rate;
    bool afresh;     // the channels start again from zero
    bool glideKept;  // all three start values glided from
  } cases[] = {
      {"Freq above 1, back", {1.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f}, 44100.0, true, false},
      {"Reso far above 1, back", {0.5f, 10.0f, 1.0f}, {0.5f, 0.5f, 1.0f}, 48000.0, true, false},
      {"Reso below 0, back", {0.5f, -0.5f, 1.0f}, {0.2f, 0.9f, 0.5f}, 96000.0, true, false},
      {"Freq mapping to NaN, back", {-0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f}, 48000.0, true, false},
      {"valid to valid", {0.5f, 0.5f, 1.0f}, {0.9f, 0.2f, 0.3f}, 44100.0, false, true},
      {"the extremes of the range", {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 192000.0, false, true},
      {"-0 is in range", {-0.0f, 0.5f, 1.0f}, {1.0f, 0.5f, 1.0f}, 88200.0, false, true},
      {"out of range to out of range", {1.5f, 0.5f, 1.0f}, {2.0f, 0.5f, 1.0f}, 44100.0, false, false},
      {"valid to out of range", {0.5f, 0.5f, 1.0f}, {1.5f, 0.5f, 1.0f}, 44100.0, false, true},
      {"a huge Output, back", {0.5f, 0.5f, 3e38f}, {0.5f, 0.5f, 1.0f}, 44100.0, false, false},
      {"Output a little beyond 1, back", {0.5f, 0.5f, 4.0f}, {0.5f, 0.5f, 1.0f}, 44100.0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamSmoother s;
    beginBlock(s, c.before.A, c.before.B, c.before.C, c.rate);
    beginBlock(s, c.after.A, c.after.B, c.after.C, c.rate);
    EXPECT_EQ(c.afresh, returnsFromInvalidCoefficients(s));
    // Each start out of its range is replaced by the end value, any other kept.
    const ParamSmoother before = s;
    dropInvalidStarts(s);
    EXPECT_EQ(isValidFreq(before.freqStart) ? before.freqStart : s.freqEnd, s.freqStart);
    EXPECT_EQ(isValidReso(before.resoStart) ? before.resoStart : s.resoEnd, s.resoStart);
    EXPECT_EQ(isValidGain(before.gainStart) ? before.gainStart : s.gainEnd, s.gainStart);
    EXPECT_EQ(c.glideKept, before.freqStart == s.freqStart && before.resoStart == s.resoStart &&
                               before.gainStart == s.gainStart);
  }
}

// Through the stereo loop: a NaN that reaches one channel resets that one
// alone, whichever it is; the other goes on as if nothing had happened.
TEST(Recovery, ANonFiniteChannelLeavesTheOtherAlone) {
  std::vector<float> x(256), poisoned(256), outL(256), outR(256), calmL(256), calmR(256);
  for (int i = 0; i < 256; ++i) x[i] = poisoned[i] = std::sin(0.05f * i);
  poisoned[200] = std::numeric_limits<float>::quiet_NaN();
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left poisoned" : "right poisoned");
    StereoPath hit, calm;
    for (int call = 0; call < 3; ++call) {  // before, with and after the NaN
      const float* bad = call == 1 ? poisoned.data() : x.data();
      processStereo<float>(hit, left ? bad : x.data(), left ? x.data() : bad, outL.data(), outR.data(), 256, 0.6f,
                           0.7f, 1.0f, 44100.0);
      processStereo<float>(calm, x.data(), x.data(), calmL.data(), calmR.data(), 256, 0.6f, 0.7f, 1.0f, 44100.0);
      EXPECT_EQ(left ? calmR : calmL, left ? outR : outL) << "call " << call;
      if (call == 1) {
        EXPECT_EQ(0.0, left ? hit.left.band3 : hit.right.band3);  // the poisoned one was zeroed
      }
    }
  }
}

// Through the stereo loop: a call that blew the filter up with Freq at 2
// leaves nothing behind; the next valid call sounds as a path that never
// heard it, switched on at the same parameters, with the same noise.
TEST(Recovery, TheCallAfterAnOutOfRangeOneSoundsAsAFreshStart) {
  std::vector<float> x(2048), out(2048), fresh(2048);
  for (int i = 0; i < 2048; ++i) x[i] = (i / 50) % 2 ? 1.0f : -1.0f;
  for (int badFrames : {1, 64, 2048}) {
    SCOPED_TRACE(badFrames);
    StereoPath blown;
    blown.ditherStateL = 0x9e3779b9u;
    blown.ditherStateR = 0x7f4a7c15u;
    processStereo<float>(blown, x.data(), x.data(), out.data(), out.data(), 2048, 0.6f, 0.9f, 1.0f, 44100.0);
    processStereo<float>(blown, x.data(), x.data(), out.data(), out.data(), badFrames, 2.0f, 0.9f, 1.0f, 44100.0);

    StereoPath clean;
    processStereo<float>(clean, nullptr, nullptr, nullptr, nullptr, 0, 0.6f, 0.9f, 1.0f, 44100.0);
    clean.ditherStateL = blown.ditherStateL;
    clean.ditherStateR = blown.ditherStateR;

    processStereo<float>(blown, x.data(), x.data(), out.data(), out.data(), 2048, 0.6f, 0.9f, 1.0f, 44100.0);
    processStereo<float>(clean, x.data(), x.data(), fresh.data(), fresh.data(), 2048, 0.6f, 0.9f, 1.0f, 44100.0);
    EXPECT_EQ(0, std::memcmp(fresh.data(), out.data(), sizeof(float) * out.size()));
    for (float y : out) ASSERT_TRUE(std::isfinite(y));
  }
}

}  // namespace
}  // namespace kaltro
