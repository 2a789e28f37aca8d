#include "kaltro/dither.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace kaltro {
namespace {

TEST(DitherState, XorshiftStepsAreTheReferenceOnes) {
  struct Case {
    DitherState before, after;
  } cases[] = {
      {1u, 270369u}, {0xFFFFFFFFu, 253983u}, {123456789u, 2714967881u}, {2147483648u, 2148024320u},
  };
  for (const Case& c : cases) {
    DitherState s = c.before;
    advance(s);
    EXPECT_EQ(c.after, s) << c.before;
    EXPECT_EQ(c.after, nextDitherState(c.before));
  }
  EXPECT_EQ(0u, nextDitherState(0u));  // why seeding never leaves 0
}

// A scripted C library generator for the seeding rule.
std::vector<int> gDraws;
size_t gNextDraw = 0;
int scriptedRand() { return gDraws.at(gNextDraw++); }

TEST(DitherState, SeedNegatesTheFirstNonZeroDraw) {
  struct Case {
    std::vector<int> draws;
    DitherState expected;
    size_t used;
  } cases[] = {
      {{1}, 0xFFFFFFFFu, 1},
      {{41, 7}, 4294967255u, 1},
      {{0, 5}, 4294967291u, 2},  // 0 would be state 0: drawn again
      {{0, 0, 32767}, 4294934529u, 3},
      {{RAND_MAX}, DitherState{0} - static_cast<DitherState>(RAND_MAX), 1},
  };
  for (const Case& c : cases) {
    gDraws = c.draws;
    gNextDraw = 0;
    DitherState s = 0;
    seed(s, scriptedRand);
    EXPECT_EQ(c.expected, s);
    EXPECT_EQ(c.used, gNextDraw);
    EXPECT_GE(s, 16386u);
  }
}

TEST(DitherState, SeedDrawsFromTheCLibraryGeneratorAsFound) {
  std::srand(12345);  // the test pins the generator; the code never seeds it
  const int first = std::rand();
  const int second = std::rand();
  std::srand(12345);
  DitherState left = 0, right = 0;
  seed(left);
  seed(right);
  if (first != 0 && second != 0) {
    EXPECT_EQ(DitherState{0} - static_cast<DitherState>(first), left);
    EXPECT_EQ(DitherState{0} - static_cast<DitherState>(second), right);
  }
  EXPECT_NE(left, right);
}

TEST(DenormalGuard, ReplacesOnlyMagnitudesBelowTheThreshold) {
  const DitherState s = 16386u;
  const double replacement = 16386.0 * 1.18e-17;
  const double below = std::nextafter(1.18e-23, 0.0);
  struct Case {
    double x, expected;
  } cases[] = {
      {0.0, replacement},
      {-0.0, replacement},
      {below, replacement},
      {-below, replacement},  // negative tiny values become positive
      {std::numeric_limits<double>::denorm_min(), replacement},
      {FLT_TRUE_MIN, replacement},
      {1.18e-23, 1.18e-23},  // the threshold itself passes, both signs
      {-1.18e-23, -1.18e-23},
      {0.25, 0.25},
      {-1.0, -1.0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, guard(c.x, s)) << c.x;
  EXPECT_TRUE(std::isnan(guard(std::nan(""), s)));
  EXPECT_EQ(4294967295.0 * 1.18e-17, guard(0.0, 0xFFFFFFFFu));
}

TEST(OutputDither, MatchesExactRationalReference) {
  // From tests/core/reference_values.py: both forms worked out in exact
  // arithmetic, rounded step by step. The last three rows lie where the
  // extended form's rounding parts from the double form's.
  struct Case {
    double y;
    DitherState before;
    float doubleForm, extendedForm;
    DitherState after;
  } cases[] = {
      {0x0.0p+0, 1u, -0x1.d3d45p-25f, -0x1.d3d45p-25f, 270369u},  // zero gets the noise of [0.5, 1)
      {0x0.0p+0, 4294967295u, -0x1.d3d53ap-25f, -0x1.d3d53ap-25f, 253983u},
      {0x1.8p-1, 123456789u, 0x1.8p-1f, 0x1.8p-1f, 2714967881u},
      {-0x1.8p-1, 123456789u, -0x1.8p-1f, -0x1.8p-1f, 2714967881u},
      {0x1.0p+0, 42u, 0x1.fffffcp-1f, 0x1.fffffcp-1f, 11355432u},
      {-0x1.89374bc6a7efap-9, 2147483648u, -0x1.89374cp-9f, -0x1.89374cp-9f, 2148024320u},
      {0x1.fffffep+127, 99u, 0x1.fffffcp+127f, 0x1.fffffcp+127f, 25193669u},  // largest float
      {0x1.16c262777579cp-133, 5u, 0x1.16c2p-133f, 0x1.16c2p-133f, 1351845u},  // subnormal as float
      {0x1.999999999999ap-4, 2463534242u, 0x1.999998p-4f, 0x1.999998p-4f, 723471715u},
      {0x1.000002a10f2ccp+0, 3317368818u, 0x1.000002p+0f, 0x1.0p+0f, 233291600u},
      {0x1.00000027f72ecp+0, 728331504u, 0x1.000002p+0f, 0x1.0p+0f, 3139024747u},
      {0x1.000002504f2efp+0, 1219644712u, 0x1.000002p+0f, 0x1.0p+0f, 603912643u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.y << " state " << std::dec << c.before);
    DitherState s = c.before;
    EXPECT_EQ(c.doubleForm, ditherToFloat(c.y, s));
    EXPECT_EQ(c.after, s);
    s = c.before;
    EXPECT_EQ(c.extendedForm, ditherToFloatExtended(c.y, s));
    EXPECT_EQ(c.after, s);
  }
}

TEST(OutputDither, NoiseIsCentredAndBelowOneUlpAtTheOutputsExponent) {
  // Outputs from 0.5 up to 1.0 (exponent 0) and 0.0 itself share the noise
  // amplitude: about 0.9 of the float spacing 2^-24 there.
  for (double y : {0.0, 0.5, 0.75, -0.999}) {
    for (auto form : {ditherToFloat, ditherToFloatExtended}) {
      DitherState s = 0x9E3779B9u;
      double sum = 0.0, largest = 0.0;
      const int n = 200000;
      for (int i = 0; i < n; ++i) {
        const double added = static_cast<double>(form(y, s)) - y;
        sum += added;
        largest = std::fmax(largest, std::fabs(added));
      }
      const double ulp = std::ldexp(1.0, -24);
      EXPECT_LT(largest, 1.5 * ulp) << y;  // rounding to float adds at most half a spacing
      EXPECT_GT(largest, 0.5 * ulp) << y;
      EXPECT_NEAR(0.0, sum / n, 0.05 * ulp) << y;
    }
  }
}

TEST(OutputDither, AdvanceStepsTheStateAsDitheringWould) {
  DitherState dithered = 777u, advanced = 777u;
  for (int i = 0; i < 100; ++i) {
    ditherToFloat(0.3 * i, dithered);
    advance(advanced);
  }
  EXPECT_EQ(dithered, advanced);
}

}  // namespace
}  // namespace kaltro

namespace kaltro {
namespace {

// The dither reads the exponent from the float's bits and builds the power
// of two directly; both must be what frexp and pow give, in every build.
TEST(OutputDither, ExponentAndPowerOfTwoAgreeWithTheLibrary) {
  for (int n = -86; n <= 190; ++n) EXPECT_EQ(std::pow(2.0, n), powerOfTwo(n)) << n;

  std::vector<double> values = {0.0, -0.0, FLT_TRUE_MIN, -FLT_TRUE_MIN, FLT_MIN, FLT_MAX, -FLT_MAX,
                                std::nextafter(static_cast<double>(FLT_MAX), 0.0), 1.0, 0.75, -3.0};
  for (int e = -150; e <= 128; ++e) {
    const double p = std::ldexp(1.0, e);
    // Each power of two, its neighbours, and the doubles that round up to it.
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 4 * p), p * (1 - 0x1p-25), p * (1 - 0x1p-24)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (double y : values) {
    if (std::isinf(static_cast<float>(y))) continue;
    int expected = 0;
    std::frexp(static_cast<double>(static_cast<float>(y)), &expected);
    EXPECT_EQ(expected, floatExponent(y)) << std::hexfloat << y;
  }
  for (double y : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN(), 1e39, -1e300})
    EXPECT_EQ(0, floatExponent(y)) << y;  // frexp leaves these unspecified
}

}  // namespace
}  // namespace kaltro

namespace kaltro {
namespace {

// The dither as first written, with frexp and pow, in both forms.
float plainDither(double y, DitherState& s) {
  int e = 0;
  std::frexp(static_cast<double>(static_cast<float>(y)), &e);
  s = nextDitherState(s);
  return static_cast<float>(y + (static_cast<double>(s) - 2147483647.0) * 5.5e-36 * std::pow(2.0, e + 62));
}

float plainDitherExtended(double y, DitherState& s) {
  int e = 0;
  std::frexp(static_cast<double>(static_cast<float>(y)), &e);
  s = nextDitherState(s);
#if KALTRO_LONG_DOUBLE_IS_X87
  const long double sum = static_cast<long double>(y) +
                          static_cast<long double>(static_cast<double>(s) - 2147483647.0) * 5.5e-36L *
                              static_cast<long double>(std::pow(2.0, e + 62));
  return static_cast<float>(static_cast<double>(sum));
#else
  // The same steps in the integer form of the 80-bit format, whose own
  // tests hold it to the x87's bits.
  if (!std::isfinite(y)) return static_cast<float>(y);
  extended::Number noise = extended::times(kDitherScaleExtended, static_cast<std::int64_t>(s) - 2147483647);
  noise.exponent += e + 62;  // times 2^(e + 62), exactly
  return static_cast<float>(extended::toDouble(extended::sum(extended::fromDouble(y), noise)));
#endif
}

TEST(OutputDither, FastFormsGiveThePlainFormsBits) {
  std::vector<double> values = {0.0, -0.0, FLT_TRUE_MIN, FLT_MIN, FLT_MAX, -FLT_MAX, 0.1, -0.7, 3.0};
  for (int e = -150; e <= 128; ++e) {
    const double p = std::ldexp(1.0, e);
    for (double v : {p, std::nextafter(p, 0.0), p * (1 - 0x1p-25), p * 1.2345678901})
      values.insert(values.end(), {v, -v});
  }
  DitherState noise = 0x2545F491u;
  for (int i = 0; i < 20000; ++i) {  // and ordinary filter outputs
    noise = nextDitherState(noise);
    values.push_back(static_cast<std::int32_t>(noise) * 0x1p-30);
  }
  for (double y : values) {
    for (DitherState start : {1u, 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x9E3779B9u}) {
      DitherState fast = start, plain = start, fastX = start, plainX = start;
      const float a = ditherToFloat(y, fast), b = plainDither(y, plain);
      const float c = ditherToFloatExtended(y, fastX), d = plainDitherExtended(y, plainX);
      ASSERT_EQ(0, std::memcmp(&a, &b, sizeof a)) << std::hexfloat << y << " state " << start;
      ASSERT_EQ(0, std::memcmp(&c, &d, sizeof c)) << std::hexfloat << y << " state " << start;
      ASSERT_EQ(plain, fast);
    }
  }
}

// The extended form takes the double sum wherever that must round as the
// extended one does. Sums placed on and around float midpoints, where the
// two may part, cover both sides of its margin; the constructed cases above
// are ones where they do part.
TEST(OutputDither, ExtendedFormNearFloatMidpointsGivesThePlainBits) {
  for (int e = -120; e <= 120; e += 7) {
    for (DitherState start : {1u, 0x7FFFFFFFu, 0x80000000u, 0x9E3779B9u, 0xFFFFFFFFu}) {
      const double noise = (static_cast<double>(nextDitherState(start)) - 2147483647.0) * 5.5e-36 * std::ldexp(1.0, e + 62);
      const double midpoint = std::ldexp(0.75, e) + std::ldexp(1.0, e - 25);  // halfway between two floats
      const double y0 = midpoint - noise;
      for (int k = -100; k <= 100; ++k) {
        const double y = y0 + k * std::ldexp(1.0, e - 53);
        DitherState fast = start, plain = start;
        const float a = ditherToFloatExtended(y, fast), b = plainDitherExtended(y, plain);
        ASSERT_EQ(0, std::memcmp(&a, &b, sizeof a)) << std::hexfloat << y << " state " << start;
      }
    }
  }
}

}  // namespace
}  // namespace kaltro
