// One channel of the nonlinear resonant filter: three cross-coupled
// two-integrator sections.
#pragma once

#include <cmath>

#include "kaltro/double_pair.h"
#include "kaltro/exact_arithmetic.h"

namespace kaltro {

// Section 1 filters the input. Section 2 is driven by section 1's low-pass
// minus a sine-shaped feedback of section 3's band-pass; section 3 by
// section 2's low-pass minus a sine-shaped copy of section 1's band-pass, and
// its low-pass integrates section 2's band-pass. The sines bound the
// cross-feeds, so the resonance saturates instead of growing.
//
// Value is double for one channel, or DoublePair for the stereo forms' two
// channels at once, one per lane.
template <typename Value>
struct BasicFilterChannel {
  Value low1{};
  Value low2{};
  Value low3{};
  Value band1{};
  Value band2{};
  Value band3{};
};

using FilterChannel = BasicFilterChannel<double>;
using FilterChannelPair = BasicFilterChannel<DoublePair>;

inline double sine(double a) { return std::sin(a); }

// One sample. The order is binding wherever a step reads a field an earlier
// step wrote, and each expression keeps its evaluation order: the sound is
// defined to the bit.
template <typename Value>
inline Value tick(BasicFilterChannel<Value>& c, Value x, Value f, Value r, Value g) {
  // low1 += f * band1 (old band1)
  c.low1 = f * c.band1 + c.low1;
  // low2 += f * band2 (old band2)
  c.low2 = f * c.band2 + c.low2;
  // band1 += f * (r*x - low1 - r*band1) (new low1)
  c.band1 = (((r * x) - c.low1) - (r * c.band1)) * f + c.band1;
  // band2 += f * (r*(low1 - sin(band3/2)) - low2 - r*band2) (new low1, low2; old band3)
  c.band2 = ((((c.low1 - sine(c.band3 * 0.5)) * r) - c.low2) - (r * c.band2)) * f + c.band2;
  // low3 += f * band2 (new band2)
  c.low3 = c.band2 * f + c.low3;
  // band3 += f * (r*(low2 - sin(band1/2)) - low3 - r*band3) (new band1, low2, low3)
  c.band3 = ((((c.low2 - sine(c.band1 * 0.5)) * r) - c.low3) - (c.band3 * r)) * f + c.band3;
  // y = (sin(band2) + low3) * g
  return (sine(c.band2) + c.low3) * g;
}

// Two channels side by side, and one of them back: lane 0 holds the first,
// lane 1 the second.
inline FilterChannelPair pairOf(const FilterChannel& a, const FilterChannel& b) {
  return {pairOf(a.low1, b.low1),   pairOf(a.low2, b.low2),   pairOf(a.low3, b.low3),
          pairOf(a.band1, b.band1), pairOf(a.band2, b.band2), pairOf(a.band3, b.band3)};
}

inline FilterChannel lane(const FilterChannelPair& p, int i) {
  return {p.low1[i], p.low2[i], p.low3[i], p.band1[i], p.band2[i], p.band3[i]};
}

}  // namespace kaltro
