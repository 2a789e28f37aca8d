#include "kaltro/filter_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kaltro {
namespace {

double fields(const FilterChannel& c, int i) {
  const double all[] = {c.low1, c.low2, c.low3, c.band1, c.band2, c.band3};
  return all[i];
}

TEST(FilterChannel, StepsMatchAnIndependentTranscription) {
  // From tests/core/reference_values.py: five steps from a zeroed channel.
  struct Step {
    double x, f, r, g, y;
  } steps[] = {
      {0.5, 0.305, 0.25, 2.0, 0x0.0p+0},  // the first output only sees zeroed state
      {-0.25, 0.305, 0.25, 2.0, 0x1.42468843e3822p-9},
      {1.0, 0.9, 0.001, 31.6, 0x1.592f4cff702bcp-6},
      {0.0, 1.22, 0.5, 1.0, 0x1.2f3f720156910p-6},
      {0.75, 0.1, 1.0, 0.5, 0x1.469170e3677a0p-7},
  };
  FilterChannel c;
  for (const Step& s : steps) EXPECT_EQ(s.y, tick(c, s.x, s.f, s.r, s.g)) << s.x;

  const double state[] = {0x1.8fcd81d9b54c4p-7,  0x1.f329cf97c64d0p-10, 0x1.70a4ef02acf31p-7,
                          0x1.c7e4770bf90fbp-5,  0x1.1c7edd008cc7ep-7,  -0x1.414185e8df0b3p-7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(state[i], fields(c, i)) << "field " << i;
}

TEST(FilterChannel, ZeroFrequencyFreezesTheStateAndHoldsTheOutput) {
  FilterChannel c{0.1, -0.2, 0.3, 0.4, -0.5, 0.6};
  const FilterChannel before = c;
  const double y = tick(c, 0.9, 0.0, 0.5, 3.0);
  EXPECT_EQ((std::sin(-0.5) + 0.3) * 3.0, y);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fields(before, i), fields(c, i)) << "field " << i;
}

TEST(FilterChannel, NanInputReachesEveryField) {
  FilterChannel c;
  tick(c, std::numeric_limits<double>::quiet_NaN(), 0.3, 0.25, 2.0);
  // Three more steps carry it through the cross-feeds to every integrator.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(tick(c, 0.0, 0.3, 0.25, 2.0)));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(std::isnan(fields(c, i))) << "field " << i;
}

TEST(FilterChannel, ResonanceSaturatesInsteadOfGrowing) {
  // Full-scale square at the highest damping clamp: the sines bound the
  // cross-feeds, so the state stays finite and bounded.
  FilterChannel c;
  double peak = 0.0;
  for (int i = 0; i < 200000; ++i) {
    const double x = (i / 50) % 2 ? 1.0 : -1.0;
    peak = std::fmax(peak, std::fabs(tick(c, x, 1.22, 0.001, 1.0)));
  }
  EXPECT_TRUE(std::isfinite(peak));
  EXPECT_LT(peak, 100.0);
}

}  // namespace
}  // namespace kaltro
