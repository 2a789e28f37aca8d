// Self-recovery from non-finite state. One NaN or infinite sample, or a
// parameter that maps to NaN, would otherwise poison a channel for as long
// as the instance lives. Both checks leave finite state untouched, so valid
// input keeps its exact sound.
#pragma once

#include <cmath>

#include "kaltro/filter_channel.h"
#include "kaltro/param_smoother.h"

namespace kaltro {

inline bool isFinite(const FilterChannel& c) {
  return std::isfinite(c.low1) && std::isfinite(c.low2) && std::isfinite(c.low3) &&
         std::isfinite(c.band1) && std::isfinite(c.band2) && std::isfinite(c.band3);
}

// At the end of a processing call: a channel that is no longer finite starts
// again from zero.
inline void resetIfNotFinite(FilterChannel& c) {
  if (!isFinite(c)) c = FilterChannel{};
}

// Right after beginBlock: a start value that is not finite is not glided
// from; the call starts at its end value instead.
inline void dropNonFiniteStarts(ParamSmoother& s) {
  if (!std::isfinite(s.freqStart)) s.freqStart = s.freqEnd;
  if (!std::isfinite(s.resoStart)) s.resoStart = s.resoEnd;
  if (!std::isfinite(s.gainStart)) s.gainStart = s.gainEnd;
}

}  // namespace kaltro
