#include "kaltro/finite_output.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>

namespace kaltro {
namespace {

template <typename T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Finite values keep their bits, signed zeros and subnormals included; every
// infinity and NaN, quiet or signalling, of either sign becomes +0.0. Each
// pair lane answers as the scalar form, whatever its neighbour holds.
template <typename Real, typename Pair>
void checkFiniteOrZero() {
  using L = std::numeric_limits<Real>;
  const Real finite[] = {0, -Real(0), L::denorm_min(), -L::denorm_min(), L::min(), Real(0.5), -Real(1.5), L::max(),
                         L::lowest()};
  const Real nonFinite[] = {L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(), L::signaling_NaN()};
  for (Real v : finite) EXPECT_TRUE(sameBits(v, finiteOrZero(v))) << v;
  for (Real v : nonFinite) EXPECT_TRUE(sameBits(Real(0), finiteOrZero(v))) << v;

  for (Real a : finite) {
    for (Real b : nonFinite) {
      const Pair ab = finiteOrZero(Pair{a, b}), ba = finiteOrZero(Pair{b, a});
      EXPECT_TRUE(sameBits(a, ab[0]) && sameBits(Real(0), ab[1])) << a << ", " << b;
      EXPECT_TRUE(sameBits(Real(0), ba[0]) && sameBits(a, ba[1])) << b << ", " << a;
    }
  }
}

TEST(FiniteOutput, FiniteSamplesPassAndOthersBecomeZero) {
  checkFiniteOrZero<float, FloatPair>();
  checkFiniteOrZero<double, DoublePair>();
}

}  // namespace
}  // namespace kaltro
