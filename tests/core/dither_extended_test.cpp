// The Audio Unit's 80-bit dither in its two forms: in integers, which
// builds use where long double is not the x87's, and on the x87 itself,
// which x86 builds use. Where both exist they must give the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "extended_dither_cases.h"
#include "kaltro/dither.h"

#if KALTRO_LONG_DOUBLE_IS_X87
#include "kaltro/float_environment.h"
#endif

namespace kaltro {
namespace {

std::uint32_t bitsOf(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double doubleOf(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

TEST(ExtendedDither, IntegerFormMatchesExactRationalReference) {
  for (const kaltro_test::ExtendedDitherCase& c : kaltro_test::kExtendedDitherCases) {
    SCOPED_TRACE(testing::Message() << c.what << ": " << std::hexfloat << c.y << ", state " << std::dec << c.advanced);
    EXPECT_EQ(c.floatBits, bitsOf(extendedNoiseToFloatInIntegers(c.y, c.advanced)));
    EXPECT_EQ(c.floatBits, bitsOf(extendedNoiseToFloat(c.y, c.advanced)));
  }
}

// Infinity plus noise is that infinity, and NaN plus noise a NaN of its sign.
TEST(ExtendedDither, NonFiniteValuesStayNonFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  for (DitherState advanced : {1u, 2147483647u, 4294967295u}) {
    EXPECT_EQ(0x7F800000u, bitsOf(extendedNoiseToFloatInIntegers(inf, advanced)));
    EXPECT_EQ(0xFF800000u, bitsOf(extendedNoiseToFloatInIntegers(-inf, advanced)));
    for (std::uint64_t nan : {0x7FF8000000000000u, 0xFFF8000000000000u, 0x7FF0000000000001u, 0xFFF4000000000001u}) {
      const float out = extendedNoiseToFloatInIntegers(doubleOf(nan), advanced);
      EXPECT_TRUE(std::isnan(out)) << std::hex << nan;
      EXPECT_EQ(nan >> 63, bitsOf(out) >> 31) << std::hex << nan;
    }
  }
}

#if KALTRO_LONG_DOUBLE_IS_X87

TEST(ExtendedDither, ScaleIsTheX87s) {
  EXPECT_EQ(5.5e-36L,
            std::ldexp(static_cast<long double>(kDitherScaleExtended.significand), kDitherScaleExtended.exponent));
}

struct Input {
  double y;
  DitherState advanced;
};

class Inputs {
 public:
  explicit Inputs(std::uint64_t seed) : random_(seed) {}

  std::vector<Input> list;

  DitherState state() {
    // Now and then those whose noise is zero, the least, or the largest.
    static constexpr DitherState kEdges[] = {2147483647u, 2147483646u, 2147483648u, 1u, 4294967295u};
    const std::uint64_t r = random_();
    if (r % 16 == 0) return kEdges[(r >> 4) % std::size(kEdges)];
    return static_cast<DitherState>(r >> 32 | 1);
  }

  // A double in [2^exponent, 2^(exponent + 1)) of either sign.
  double normal(int exponent) {
    return doubleOf((random_() & 0x800FFFFFFFFFFFFFu) | static_cast<std::uint64_t>(exponent + 1023) << 52);
  }

  std::uint64_t raw() { return random_(); }

  void add(double y) { list.push_back({y, state()}); }

 private:
  std::mt19937_64 random_;
};

// Both forms over the inputs, in the environment the Audio Unit renders in
// (subnormals flushed) and in the plain one.
void expectSameBits(const std::vector<Input>& inputs) {
  for (Subnormals subnormals : {Subnormals::Kept, Subnormals::Flushed}) {
    std::vector<float> integers(inputs.size()), x87(inputs.size());
    {
      const ScopedFloatEnvironment environment(subnormals, X87::Pinned);
      for (size_t i = 0; i < inputs.size(); ++i) {
        integers[i] = extendedNoiseToFloatInIntegers(inputs[i].y, inputs[i].advanced);
        x87[i] = extendedNoiseToFloatOnX87(inputs[i].y, inputs[i].advanced);
      }
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
      ASSERT_EQ(bitsOf(x87[i]), bitsOf(integers[i]))
          << std::hexfloat << inputs[i].y << ", state " << std::dec << inputs[i].advanced
          << (subnormals == Subnormals::Flushed ? ", flushed" : "");
    }
  }
}

// y at every exponent a double has, most where floats are (subnormal
// floats and those that round to zero or overflow among them), subnormal
// doubles, zeros of both signs, and non-finite values.
TEST(ExtendedDither, IntegerFormGivesTheX87FormsBits) {
  Inputs inputs(0x5EED);
  for (int exponent = -1022; exponent <= 1023; ++exponent) {
    const int count = exponent >= -160 && exponent <= 130 ? 4000 : 40;
    for (int i = 0; i < count; ++i) inputs.add(inputs.normal(exponent));
  }
  for (int i = 0; i < 4000; ++i) {
    inputs.add(doubleOf(inputs.raw() & 0x800FFFFFFFFFFFFFu));
    inputs.add(i % 2 ? -0.0 : 0.0);
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (double y :
       {inf, -inf, doubleOf(0x7FF8000000000000u), doubleOf(0xFFF4000000000001u), doubleOf(0x7FF0000000000001u),
        doubleOf(0x7FFFFFFFFFFFFFFFu), double{FLT_MAX}, double{-FLT_TRUE_MIN}, DBL_MAX})
    for (int i = 0; i < 100; ++i) inputs.add(y);
  expectSameBits(inputs.list);
}

// Sums placed on and around points halfway between two floats, at every
// float exponent: the 80-bit sum rounded to a double is then often the
// midpoint itself, where the float rounding's tie rule decides.
TEST(ExtendedDither, IntegerFormGivesTheX87FormsBitsAroundFloatMidpoints) {
  Inputs inputs(0x3A7F);
  const double inf = std::numeric_limits<double>::infinity();
  for (int e = -148; e <= 128; ++e) {  // floats in [2^(e-1), 2^e)
    const int ulpExponent = std::max(e - 24, -149);
    const std::uint64_t floats = std::uint64_t{1} << (e - 1 - ulpExponent);
    for (int i = 0; i < 500; ++i) {
      const DitherState advanced = inputs.state();
      const double sign = i % 2 ? -1.0 : 1.0;
      const double midpoint = sign * std::ldexp(static_cast<double>(floats + inputs.raw() % floats) + 0.5, ulpExponent);
      const long double noise =
          static_cast<long double>(static_cast<double>(advanced) - kDitherCentre) * std::ldexp(5.5e-36L, e + 62);
      const double nearest = static_cast<double>(static_cast<long double>(midpoint) - noise);
      double y = std::nextafter(std::nextafter(nearest, -inf), -inf);
      for (int k = 0; k < 5; ++k, y = std::nextafter(y, inf)) inputs.list.push_back({y, advanced});
    }
  }
  expectSameBits(inputs.list);
}

#endif

}  // namespace
}  // namespace kaltro
