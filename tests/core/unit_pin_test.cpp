#include "kaltro/unit_pin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "kaltro/float_environment.h"

namespace kaltro {
namespace {

// The pin as float comparisons make it, which is what a restore gave before
// it read bits, and still gives in the default environment. Bits in and out,
// so that no float passes through the i386 x87 return register, which
// quiets a signalling NaN.
std::uint32_t pinnedByComparison(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  if (value < 0.0f) value = 0.0f;
  else if (value > 1.0f) value = 1.0f;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The pin on bits gives the bits the comparisons give in the default
// environment for every sign and exponent, so for every class (zeros,
// subnormals, normals, infinities, NaNs quiet or signalling, of either
// sign), each with the mantissas at its edges and a stride through the
// rest: both sides of 0, of 1 and of infinity among them.
TEST(UnitPin, PinsFloatBitsAsTheComparisonsDoInTheDefaultEnvironment) {
  const ScopedFloatEnvironment defaultEnvironment(Subnormals::Kept);
  std::vector<std::uint32_t> mantissas = {0, 1, 2, 0x3FFFFF, 0x400000, 0x400001, 0x7FFFFE, 0x7FFFFF};
  for (std::uint32_t m = 3; m < 0x7FFFFE; m += 4099) mantissas.push_back(m);
  for (std::uint32_t signAndExponent = 0; signAndExponent < 512; ++signAndExponent) {
    for (std::uint32_t mantissa : mantissas) {
      const std::uint32_t bits = signAndExponent << 23 | mantissa;
      ASSERT_EQ(pinnedByComparison(bits), pinnedBitsToUnit(bits)) << "0x" << std::hex << bits;
    }
  }
}

// Doubles, as a host's normalised values come, pinned by the same rule: each
// class at its edges, on a thread whose mode would change the comparisons.
TEST(UnitPin, PinsDoublesByTheSameRuleInAnyMode) {
  const double kInf = std::numeric_limits<double>::infinity();
  const double kLeast = std::numeric_limits<double>::denorm_min();
  struct Case {
    double value;
    double pinned;
  } cases[] = {
      {0.5, 0.5},         {0.0, 0.0},   {-0.0, -0.0},       {kLeast, kLeast},         {-kLeast, 0.0},
      {1.0, 1.0},         {std::nextafter(1.0, 2.0), 1.0},
      {1e300, 1.0},       {kInf, 1.0},  {-kInf, 0.0},       {-1e-300, 0.0},           {-0.25, 0.0},
      {std::numeric_limits<double>::min(), std::numeric_limits<double>::min()},
  };
  for (Subnormals mode : {Subnormals::Kept, Subnormals::Flushed}) {
    const ScopedFloatEnvironment environment(mode);
    for (const Case& c : cases) {
      const double pinned = pinnedToUnit(c.value);
      std::uint64_t got, expected;
      std::memcpy(&got, &pinned, sizeof got);
      std::memcpy(&expected, &c.pinned, sizeof expected);
      EXPECT_EQ(expected, got) << c.value;
    }
  }
  const double nan = std::nan("");
  std::uint64_t in, out;
  std::memcpy(&in, &nan, sizeof in);
  out = pinnedBitsToUnit(in);
  EXPECT_EQ(in, out) << "a NaN keeps its bits";
  EXPECT_EQ(std::uint64_t{0x3FF0000000000000}, pinnedBitsToUnit(std::uint64_t{0x7FF0000000000000}));
}

}  // namespace
}  // namespace kaltro
