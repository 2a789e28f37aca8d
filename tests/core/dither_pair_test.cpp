/*
 * Holds the two-lane noise step, guard and dither to the one-channel functions, with samples
 * compared bit for bit. Most cases give the lanes different values or states, run the one-channel
 * form once per lane from the same start, and compare the results; the main dither test also
 * compares the states left behind. The dither calls advance the state passed to them, so each gets
 * its own copy.
 */
#include "kaltro/dither_pair.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace kaltro {
namespace {

// By value, 0.0 would equal -0.0 and a NaN would differ from itself. Comparing bytes settles both.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Includes the values on either side of the sign bit. 0x80000000 must convert to 2147483648.0, and
// a lane that converted it as signed would give the negative.
const DitherState kStates[] = {1u, 16386u, 0x7FFFFFFFu, 0x80000000u, 0x9E3779B9u, 0xFFFFFFFFu};

// Inputs and outputs where a lane could part from the one-channel step: the
// guard's threshold and its neighbours, zeros, subnormals, float exponent
// edges, the largest values, and non-finite ones.
std::vector<double> edgeValues() {
  std::vector<double> v = {0.0,    -0.0,   kGuardThreshold, std::nextafter(kGuardThreshold, 0.0),
                           1e-300, 5e-324, FLT_TRUE_MIN,    FLT_MIN,
                           FLT_MAX, 1e300, 0.75,            std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  // For normal floats this lies exactly halfway between a power of two and the float below it, so
  // rounding has to break a tie.
  for (int e = -150; e <= 128; e += 3) v.push_back(std::ldexp(1.0, e) * (1 - 0x1p-25));
  // The size is taken first, because the loop appends to the vector it reads.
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
    // There are 212 values, and 7 shares no factor with 212, so each value also takes one turn in
    // the right lane, never beside itself.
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

      DitherState extL = a, extR = b;
      DitherStatePair extBoth = states;
      const FloatPair extended = ditherToFloatExtended(DoublePair{left, right}, extBoth);
      EXPECT_TRUE(sameBits(ditherToFloatExtended(left, extL), extended[0]));
      EXPECT_TRUE(sameBits(ditherToFloatExtended(right, extR), extended[1]));
      EXPECT_EQ(extL, extBoth[0]);
      EXPECT_EQ(extR, extBoth[1]);
    }
  }
}

// Near a point halfway between two floats the extended form may part from
// the double one; a lane there must take the one-channel form, whatever the
// other lane holds.
TEST(DitherPair, ExtendedDitherNearFloatMidpointsGivesEachLaneTheOneChannelBits) {
  for (int e = -120; e <= 120; e += 11) {
    for (DitherState start : kStates) {
      const DitherState next = nextDitherState(start);
      // The right lane starts at next and steps once before its noise is used, hence the second
      // step here. This is the noise it adds to an output of this size.
      const double noise = (static_cast<double>(nextDitherState(next)) - kDitherCentre) * kDitherScale * std::ldexp(1.0, e + 62);
      // For e = 0 this is 0.75 + 2^-25, halfway between 0.75 and the next float, 0.75 + 2^-24.
      const double midpoint = std::ldexp(0.75, e) + std::ldexp(1.0, e - 25);
      for (int k = -80; k <= 80; k += 4) {
        // Taking the noise off beforehand makes the dithered sum land near the midpoint. k counts
        // in last places of a double at this size, from 80 below to 80 above.
        const double nearMidpoint = midpoint - noise + k * std::ldexp(1.0, e - 53);
        // First the left lane is far from a midpoint, then it holds the same value as the right
        // but with another state.
        for (double other : {0.3, nearMidpoint}) {
          DitherState l = start, r = next;
          DitherStatePair both = {start, next};
          const FloatPair out = ditherToFloatExtended(DoublePair{other, nearMidpoint}, both);
          EXPECT_TRUE(sameBits(ditherToFloatExtended(other, l), out[0])) << std::hexfloat << nearMidpoint;
          EXPECT_TRUE(sameBits(ditherToFloatExtended(nearMidpoint, r), out[1])) << std::hexfloat << nearMidpoint;
        }
      }
    }
  }
  // Outputs where the extended and the double sums round to different
  // floats, in either lane.
  struct Case {
    double y;
    DitherState state;
    float extendedForm;
  } parting[] = {
      {0x1.000002a10f2ccp+0, 3317368818u, 0x1.0p+0f},
      {0x1.00000027f72ecp+0, 728331504u, 0x1.0p+0f},
      {0x1.000002504f2efp+0, 1219644712u, 0x1.0p+0f},
  };
  for (const Case& c : parting) {
    // The parting value sits in one lane and a harmless 0.3 in the other, then they change places.
    DitherStatePair first = {c.state, 1u}, second = {1u, c.state};
    EXPECT_EQ(c.extendedForm, ditherToFloatExtended(DoublePair{c.y, 0.3}, first)[0]) << std::hexfloat << c.y;
    EXPECT_EQ(c.extendedForm, ditherToFloatExtended(DoublePair{0.3, c.y}, second)[1]) << std::hexfloat << c.y;
  }
}

}  // namespace
}  // namespace kaltro
