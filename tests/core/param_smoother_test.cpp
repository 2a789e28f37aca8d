/*
 * Checks how parameter values become filter coefficients and how these glide across a block. Each
 * beginBlock call turns the previous end values into the new start values and stores the freshly
 * mapped coefficients as the end values, so the order of calls decides what is glided from. After
 * that, blend mixes start and end for one sample. The last test compares a cached mapping with the
 * direct one.
 */
#include "kaltro/param_smoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace kaltro {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN never compares equal to itself, so an expected NaN needs its own test. Other values may
// differ by a few units in the last place, which leaves room for rounding in the library's power
// function.
void expectSameDouble(double expected, double actual) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << actual;
  else
    EXPECT_DOUBLE_EQ(expected, actual);
}

TEST(ParamSmoother, MapsParametersAndRateToEndCoefficients) {
  // Worked out apart from the code (the hex values in Python floats):
  // exponent 1 + rate/44100, damping (1 - B)^2 clamped at 0.001, gain C/sqrt(damping).
  struct Case {
    float A, B, C;
    double rate;
    // The frequency is 1.22 * A^exponent. For A = -0.5, a rate of 44100 gives exponent 2 and a
    // power of 0.25, while 48000 gives about 2.088, and a negative base has no real power there.
    double freq, reso, gain;
  } cases[] = {
      {0.5f, 0.5f, 1.0f, 44100.0, 1.22 * 0.25, 0.25, 2.0},                    // defaults
      {0.5f, 0.5f, 1.0f, 88200.0, 1.22 * 0.125, 0.25, 2.0},                   // exponent exactly 3
      {0.5f, 0.5f, 1.0f, 96000.0, 0x1.1448cfc173ffep-3, 0.25, 2.0},           // exponent 3.17687...
      {1.0f, 0.0f, 0.25f, 48000.0, 1.22, 1.0, 0.25},                          // full scale, no resonance
      {0.25f, 1.0f, 1.0f, 44100.0, 1.22 / 16, 0.001, 0x1.f9f6e4990f228p+4},   // B = 1 clamps: 31.62...
      {0.5f, 0.99f, 0.5f, 44100.0, 1.22 * 0.25, 0.001, 0x1.f9f6e4990f228p+3}, // below the clamp too
      {0.0f, 0.5f, 1.0f, 44100.0, 0.0, 0.25, 2.0},                            // A = 0 freezes the filter
      {-0.5f, 0.5f, 1.0f, 44100.0, 1.22 * 0.25, 0.25, 2.0},                   // integer exponent: finite
      {-0.5f, 0.5f, 1.0f, 48000.0, kNaN, 0.25, 2.0},                          // otherwise NaN
      {0.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 44100.0, 1.22 * 0.25, kNaN, kNaN},          // a NaN is not clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "A=" << c.A << " B=" << c.B << " C=" << c.C << " rate=" << c.rate);
    ParamSmoother s;
    beginBlock(s, c.A, c.B, c.C, c.rate);
    expectSameDouble(c.freq, s.freqEnd);
    expectSameDouble(c.reso, s.resoEnd);
    expectSameDouble(c.gain, s.gainEnd);
  }
}

TEST(ParamSmoother, DefaultsAtTheReferenceRateMapExactly) {
  ParamSmoother s;
  beginBlock(s, 0.5f, 0.5f, 1.0f, 44100.0);
  // Exact comparison is possible here because 0.5, its square 0.25 and the gain 1 / sqrt(0.25) = 2
  // are all exact in binary.
  EXPECT_EQ(1.22 * 0.25, s.freqEnd);  // the exponent is exactly 2.0
  EXPECT_EQ(0.25, s.resoEnd);
  EXPECT_EQ(2.0, s.gainEnd);
}

TEST(ParamSmoother, FirstCallGlidesFromTheInitialConstants) {
  ParamSmoother s;
  beginBlock(s, 0.5f, 0.5f, 1.0f, 44100.0);
  EXPECT_EQ(0.5, s.freqStart);
  EXPECT_EQ(0.5, s.resoStart);
  EXPECT_EQ(1.0, s.gainStart);

  // Four samples: weights 3/4, 1/2, 1/4, 0 on the start values.
  const double mappedFreq = 1.22 * 0.25;
  const double weights[] = {0.75, 0.5, 0.25, 0.0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const double w = weights[i];
    // The second argument counts the samples left after this one, so it runs down from 3 to 0. At
    // i = 0 the frequency is 0.75 * 0.5 + 0.25 * 0.305 = 0.45125.
    const Coefficients k = blend(s, 3 - i, 4);
    EXPECT_EQ(w * 0.5 + (1 - w) * mappedFreq, k.f);
    EXPECT_EQ(w * 0.5 + (1 - w) * 0.25, k.r);
    EXPECT_EQ((1 - w) * 2.0 + w * 1.0, k.g);
  }
}

TEST(ParamSmoother, LastSampleOfAnyCallUsesTheEndValues) {
  ParamSmoother s;
  beginBlock(s, 0.3f, 0.8f, 0.6f, 44100.0);
  beginBlock(s, 0.9f, 0.1f, 0.2f, 96000.0);
  for (int frames : {1, 2, 3, 7, 512, 4096}) {
    // With no samples left the start weight is zero whatever the block length, so the end values
    // must come out exactly; the next block glides from those same values.
    const Coefficients k = blend(s, 0, frames);
    EXPECT_EQ(s.freqEnd, k.f) << frames;
    EXPECT_EQ(s.resoEnd, k.r) << frames;
    EXPECT_EQ(s.gainEnd, k.g) << frames;
  }
}

TEST(ParamSmoother, EmptyCallsStillMoveTheGlide) {
  ParamSmoother s;
  beginBlock(s, 0.2f, 0.5f, 1.0f, 44100.0);  // empty call
  beginBlock(s, 0.4f, 0.5f, 1.0f, 44100.0);  // empty call
  const double latest = s.freqEnd;
  beginBlock(s, 0.6f, 0.5f, 1.0f, 44100.0);  // real call
  // No blend ran in between, yet the start is the second call's target, not the first's or the
  // initial constant.
  EXPECT_EQ(latest, s.freqStart);
  EXPECT_DOUBLE_EQ(1.22 * 0.4f * 0.4f, s.freqStart);
  EXPECT_DOUBLE_EQ(1.22 * 0.6f * 0.6f, s.freqEnd);
}

}  // namespace
}  // namespace kaltro

namespace kaltro {
namespace {

TEST(MappingCache, GivesTheMappingOfTheValuesAskedFor) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float A, B, C;
    double rate;
  } cases[] = {
      {0.5f, 0.5f, 1.0f, 44100.0}, {0.5f, 0.5f, 1.0f, 44100.0},  // a repeat reuses the mapping
      {0.5f, 0.5f, 1.0f, 48000.0}, {0.0f, 0.5f, 1.0f, 48000.0},  {-0.0f, 0.5f, 1.0f, 48000.0},
      {kNaN, 0.2f, 0.3f, 96000.0}, {kNaN, 0.2f, 0.3f, 96000.0},  {0.7f, 1.0f, 0.1f, 96000.0},
      {0.7f, 1.0f, 0.2f, 96000.0}, {0.7f, 0.9f, 0.2f, 96000.0},
  };
  // One cache serves all rows, so each lookup meets what earlier rows left behind. Neighbouring
  // rows that differ in a single argument would expose a stale result.
  MappingCache cache;
  for (const Case& c : cases) {
    const MappedCoefficients expected = mapCoefficients(c.A, c.B, c.C, c.rate);
    const MappedCoefficients got = cache.map(c.A, c.B, c.C, c.rate);
    // Comparing bytes lets matching NaN results pass, which an ordinary equality test would
    // reject.
    EXPECT_EQ(0, std::memcmp(&expected, &got, sizeof got)) << c.A << " " << c.B << " " << c.C << " " << c.rate;
  }
}

}  // namespace
}  // namespace kaltro
