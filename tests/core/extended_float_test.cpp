// The 80-bit steps in integers against the x87's own, where long double is
// the x87's format: each gives the bits the x87 gives at 64-bit precision,
// rounding to nearest. Elsewhere the integer form is checked through the
// dither's exact table (dither_extended_test.cpp).
#include "kaltro/extended_float.h"

#include <gtest/gtest.h>

#if KALTRO_LONG_DOUBLE_IS_X87

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kaltro/float_environment.h"

namespace kaltro {
namespace extended {
namespace {

// The x87's memory format: the significand, then the sign and the biased
// exponent; the bytes after the tenth are padding.
long double onX87(Number x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x.significand, 8);
  const auto top = static_cast<std::uint16_t>((x.significand != 0 ? x.exponent + 63 + 16383 : 0) | x.negative << 15);
  std::memcpy(bytes + 8, &top, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string describe(Number x) {
  std::ostringstream s;
  s << (x.negative ? "-" : "+") << std::hex << "0x" << x.significand << std::dec << " * 2^" << x.exponent;
  return s.str();
}

// Significands where roundings tie or nearly tie and carries run through
// every bit, then random ones, and sparse random ones, whose low bits are
// mostly zero, so that their sums and products often tie too.
class Significands {
 public:
  explicit Significands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t next() {
    static constexpr std::uint64_t kEdges[] = {
        0x8000000000000000u, 0x8000000000000001u, 0xFFFFFFFFFFFFFFFFu, 0xC000000000000001u, 0x8000000000000400u,
        0x8000000000000C00u, 0x80000000000003FFu, 0xFFFFFFFFFFFFFC00u, 0x8000000080000000u, 0xE9F1B252F0FEE9E2u,
    };
    const std::uint64_t r = random_();
    if (count_ < std::size(kEdges)) return kEdges[count_++];
    if (r % 3 == 0) return r | std::uint64_t{1} << 63;
    return (r & random_() & random_()) | std::uint64_t{1} << 63;
  }

  std::uint64_t raw() { return random_(); }

 private:
  std::mt19937_64 random_;
  size_t count_ = 0;
};

class ExtendedFloat : public testing::Test {
 protected:
  // The x87's words of a normal start-up, whatever the test runner left.
  const ScopedFloatEnvironment environment{Subnormals::Kept, X87::Pinned};
};

TEST_F(ExtendedFloat, DoublesConvertExactly) {
  std::vector<double> values = {0.0, -0.0, std::numeric_limits<double>::denorm_min(), -DBL_MIN, DBL_MAX, -1.0};
  std::mt19937_64 random(11);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t bits = random();
    if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFFu;  // subnormals
    double y;
    std::memcpy(&y, &bits, sizeof y);
    if (std::isfinite(y)) values.push_back(y);
  }
  for (double y : values)
    ASSERT_TRUE(sameBits(static_cast<long double>(y), onX87(fromDouble(y)))) << std::hexfloat << y;
}

TEST_F(ExtendedFloat, ProductsRoundAsOnTheX87) {
  const std::int64_t edges[] = {0, 1, -1, 2, 3, -3, 0x7FFFFFFF, -0x7FFFFFFE, 0x80000000, -0x80000000, 0xFFFFFFFF};
  Significands significands(21);
  for (int i = 0; i < 400000; ++i) {
    const Number x = {significands.next(), static_cast<int>(significands.raw() % 600) - 300, i % 2 == 1};
    const std::uint64_t r = significands.raw();
    const std::int64_t n = i < 20000
                               ? edges[i % std::size(edges)]
                               : static_cast<std::int64_t>(r & (0xFFFFFFFFu >> (r >> 32) % 32)) * (r >> 63 ? -1 : 1);
    ASSERT_TRUE(sameBits(onX87(x) * static_cast<long double>(n), onX87(times(x, n)))) << describe(x) << " times " << n;
  }
}

TEST_F(ExtendedFloat, SumsRoundAsOnTheX87) {
  Significands significands(31);
  std::vector<Number> values = {{0, 0, false}, {0, 0, true}};
  for (int i = 0; i < 200; ++i) values.push_back({significands.next(), -40, i % 2 == 1});
  // Each against zeros, equal and nearly equal magnitudes, and the others
  // at every gap from none to past 128 bits, in both orders and all signs.
  for (size_t i = 0; i < values.size(); ++i) {
    const Number a = values[i];
    for (int gap = -140; gap <= 140; ++gap) {
      for (int variant = 0; variant < 8; ++variant) {
        Number b = values[(i * 7 + static_cast<size_t>(gap + 140) * 3 + variant) % values.size()];
        if (b.significand != 0) b.exponent = a.exponent + gap;
        if (gap == 0 && variant < 2 && a.significand != 0)
          b.significand = a.significand ^ (significands.raw() & (variant ? 0xFF : 0));
        b.negative = variant % 4 >= 2;
        ASSERT_TRUE(sameBits(onX87(a) + onX87(b), onX87(sum(a, b)))) << describe(a) << " plus " << describe(b);
      }
    }
  }
}

TEST_F(ExtendedFloat, RoundingToDoubleIsTheX87s) {
  Significands significands(41);
  for (int i = 0; i < 400000; ++i) {
    // Around the subnormal doubles, the underflow to zero, the overflow to
    // infinity, and anywhere between.
    const int tops[] = {
        -1075 - static_cast<int>(significands.raw() % 12), -1022 - static_cast<int>(significands.raw() % 55),
        1020 + static_cast<int>(significands.raw() % 6), static_cast<int>(significands.raw() % 2000) - 1000};
    const Number x = {significands.next(), tops[i % 4] - 63, (i / 4) % 2 == 1};
    ASSERT_TRUE(sameBits(static_cast<double>(onX87(x)), toDouble(x))) << describe(x);
  }
  EXPECT_TRUE(sameBits(-0.0, toDouble({0, 0, true})));
}

}  // namespace
}  // namespace extended
}  // namespace kaltro

#endif
