// The reference's exact 80-bit dither sum, which stands in for the x87's
// long double where the build's long double is another format: the exact
// rational table on every target, and the x87's bits where there is one.
#include "reference_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "extended_dither_cases.h"

namespace {

std::uint32_t bitsOf(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The output for a state already advanced, as the reference's channel
// computes it.
float exactOutput(double y, std::uint32_t advanced) {
  int e = 0;
  std::frexp((double)(float)y, &e);
  return (float)reference::extendedSum(y, (double)advanced - 2147483647.0, e + 62);
}

TEST(ReferenceExtended, MatchesExactRationalTable) {
  for (const kaltro_test::ExtendedDitherCase& c : kaltro_test::kExtendedDitherCases)
    EXPECT_EQ(c.floatBits, bitsOf(exactOutput(c.y, c.advanced))) << c.what << ": " << std::hexfloat << c.y;
}

#if (defined(__i386__) || defined(__x86_64__)) && __LDBL_MANT_DIG__ == 64

float x87Output(double y, std::uint32_t advanced) {
  int e = 0;
  std::frexp((double)(float)y, &e);
  const double d = (double)advanced - 2147483647.0;
  return (float)(double)((long double)y + (long double)d * 5.5e-36L * (long double)std::pow(2.0, e + 62));
}

// Random outputs at every float exponent, zeros and subnormal doubles, and
// sums on and around float midpoints.
TEST(ReferenceExtended, GivesTheX87sBits) {
  std::mt19937_64 random(0xFEED);
  for (int i = 0; i < 40000; ++i) {
    const auto advanced = static_cast<std::uint32_t>(random() >> 32 | 1);
    const int e = static_cast<int>(random() % 290) - 160;  // floats in [2^(e-1), 2^e)
    double y = std::ldexp(static_cast<double>(random() >> 11) * 0x1p-53 + 0.5, e) * (i % 2 ? -1 : 1);
    if (i % 4 == 1) {
      const int ulpExponent = std::max(e - 24, -149);
      const double midpoint =
          std::copysign(std::ldexp(std::floor(std::ldexp(std::fabs(y), -ulpExponent)) + 0.5, ulpExponent), y);
      const long double noise = ((long double)advanced - 2147483647.0L) * 5.5e-36L * std::ldexp(1.0L, e + 62);
      y = (double)((long double)midpoint - noise) + (double)(i % 3 - 1) * std::ldexp(1.0, e - 53);
    } else if (i % 4 == 2) {
      const double zeroOrSubnormal[] = {0.0, -0.0, std::ldexp(static_cast<double>(random() >> 12), -1074)};
      y = zeroOrSubnormal[i / 4 % 3] * (i % 8 == 2 ? 1 : -1);
    }
    ASSERT_EQ(bitsOf(x87Output(y, advanced)), bitsOf(exactOutput(y, advanced)))
        << std::hexfloat << y << ", state " << std::dec << advanced;
  }
}

// Sums whose rounding to a double is a tie next to a float midpoint, so
// that the tie rule of that rounding decides the float: found by trying
// states on the x87.
TEST(ReferenceExtended, GivesTheX87sBitsWhereRoundingToDoubleTies) {
  std::mt19937_64 random(0x71E5);
  for (int found = 0; found < 300;) {
    const auto advanced = static_cast<std::uint32_t>(random() >> 32 | 1);
    const int e = static_cast<int>(random() % 250) - 122;  // normal floats in [2^(e-1), 2^e)
    const double midpoint = std::ldexp(static_cast<double>((random() >> 41) | 1u << 23) + 0.5, e - 24);
    const long double noise = ((long double)advanced - 2147483647.0L) * 5.5e-36L * std::ldexp(1.0L, e + 62);
    const long double tie = (long double)midpoint + std::ldexp(1.0L, e - 54) * (random() % 2 ? 1 : -1);
    const double y = (double)(tie - noise);
    if ((long double)y + noise != tie) continue;
    ++found;
    ASSERT_EQ(bitsOf(x87Output(y, advanced)), bitsOf(exactOutput(y, advanced)))
        << std::hexfloat << y << ", state " << std::dec << advanced;
  }
}

#endif

}  // namespace
