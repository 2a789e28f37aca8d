#include "kaltro/dither_pair.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace kaltro {
namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const DitherState kStates[] = {1u, 16386u, 0x7FFFFFFFu, 0x80000000u, 0x9E3779B9u, 0xFFFFFFFFu};

// Inputs and outputs where a lane could part from the one-channel step: the
// guard's threshold and its neighbours, zeros, subnormals, float exponent
// edges, the largest values, and non-finite ones.
std::vector<double> edgeValues() {
  std::vector<double> v = {0.0,    -0.0,   kGuardThreshold, std::nextafter(kGuardThreshold, 0.0),
                           1e-300, 5e-324, FLT_TRUE_MIN,    FLT_MIN,
                           FLT_MAX, 1e300, 0.75,            std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (int e = -150; e <= 128; e += 3) v.push_back(std::ldexp(1.0, e) * (1 - 0x1p-25));
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

TEST(DitherPair, EachLaneStepsAsOneChannel) {
  for (DitherState a : kStates) {
    for (DitherState b : kStates) {
      const DitherStatePair s = {a, b};
      EXPECT_EQ(nextDitherState(a), nextDitherState(s)[0]);
      EXPECT_EQ(nextDitherState(b), nextDitherState(s)[1]);
      EXPECT_EQ(static_cast<double>(a), toDouble(s)[0]);
      EXPECT_EQ(static_cast<double>(b), toDouble(s)[1]);
    }
  }
}

TEST(DitherPair, GuardAndDitherGiveEachLaneTheOneChannelBits) {
  const std::vector<double> values = edgeValues();
  for (size_t i = 0; i < values.size(); ++i) {
    const double left = values[i], right = values[(i * 7 + 3) % values.size()];
    for (DitherState a : kStates) {
      const DitherState b = nextDitherState(a);
      SCOPED_TRACE(testing::Message() << std::hexfloat << left << ", " << right << " states " << std::dec << a);
      const DitherStatePair states = {a, b};
      const DoublePair guarded = guard(DoublePair{left, right}, states);
      EXPECT_TRUE(sameBits(guard(left, a), guarded[0]));
      EXPECT_TRUE(sameBits(guard(right, b), guarded[1]));

      DitherState oneL = a, oneR = b;
      DitherStatePair both = states;
      const FloatPair dithered = ditherToFloat(DoublePair{left, right}, both);
      EXPECT_TRUE(sameBits(ditherToFloat(left, oneL), dithered[0]));
      EXPECT_TRUE(sameBits(ditherToFloat(right, oneR), dithered[1]));
      EXPECT_EQ(oneL, both[0]);
      EXPECT_EQ(oneR, both[1]);
    }
  }
}

}  // namespace
}  // namespace kaltro
