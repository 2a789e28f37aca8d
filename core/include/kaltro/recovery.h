// Self-recovery from non-finite state and from out-of-range coefficients.
// One NaN or infinite sample, or a parameter that maps to NaN, would
// otherwise poison a channel for as long as the instance lives; a parameter
// out of [0, 1] would leave it growing. None of the checks touches what
// valid input and parameters make, so they keep their exact sound.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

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

// The same for the two channels of a pair that has run at least one tick,
// handed back apart. A tick's last step computes band3 from the five other
// fields' new values and its own old one, and +, -, * and sin never make a
// non-finite operand finite, so after a tick band3 is finite exactly when
// all six are: one test per channel.
inline void unpairResettingNotFinite(const FilterChannelPair& c, FilterChannel& first, FilterChannel& second) {
  first = std::isfinite(c.band3[0]) ? lane(c, 0) : FilterChannel{};
  second = std::isfinite(c.band3[1]) ? lane(c, 1) : FilterChannel{};
}

// Parameters outside [0, 1] map to finite coefficients too, and frequency
// or damping ones beyond what [0, 1] gives make the filter grow without
// bound: its channels then hold huge values that are still finite, which
// resetIfNotFinite leaves alone, and gliding from such a start blows up the
// next call too. The ranges [0, 1] maps to, at any positive rate; NaN is in
// neither.
inline bool isValidFreq(double f) { return f >= 0.0 && f <= kFreqScale; }
inline bool isValidReso(double r) { return r >= kMinimumDamping && r <= 1.0; }
// An Output beyond 1 only scales what comes out, but gliding from a huge
// gain overflows the next call's output.
inline bool isValidGain(double g) {
  // C = 1 at the clamped damping, computed as the mapping computes it.
  const double maxGain = 1.0 / std::sqrt(kMinimumDamping);  // no static: no guard on the audio thread
  return g >= 0.0 && g <= maxGain;
}

// Right after beginBlock, before dropInvalidStarts: true when the previous
// call ran the filter on frequency or damping coefficients out of those
// ranges and this one is back within them. Its channels are to start again
// from zero, since what those coefficients left in them need not decay in
// any time. Never true for a call in range after one in range, nor for one
// out of range after another.
inline bool returnsFromInvalidCoefficients(const ParamSmoother& s) {
  const bool startsValid = isValidFreq(s.freqStart) && isValidReso(s.resoStart);
  const bool endsValid = isValidFreq(s.freqEnd) && isValidReso(s.resoEnd);
  return !startsValid && endsValid;
}

// Right after beginBlock: a start value that is not finite or out of its
// range is not glided from; the call starts at its end value instead. Starts
// that parameters in [0, 1] give are always glided from, so valid automation
// keeps its sound to the bit.
inline void dropInvalidStarts(ParamSmoother& s) {
  if (!isValidFreq(s.freqStart)) s.freqStart = s.freqEnd;
  if (!isValidReso(s.resoStart)) s.resoStart = s.resoEnd;
  if (!isValidGain(s.gainStart)) s.gainStart = s.gainEnd;
}

// True when the smoother already ends, bit for bit, where the next call is
// to end: then its glide will be flat.
inline bool endsAt(const ParamSmoother& s, const MappedCoefficients& next) {
  const auto bits = [](double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
  };
  return bits(s.freqEnd) == bits(next.freq) && bits(s.resoEnd) == bits(next.reso) &&
         bits(s.gainEnd) == bits(next.gain);
}

// The rules for a glide that is not flat.
[[gnu::noinline]] inline bool applyRecoveryRules(ParamSmoother& s) {
  const bool restart = returnsFromInvalidCoefficients(s);
  dropInvalidStarts(s);
  return restart;
}

// The block setup of a processing call with its recovery, as every form
// runs it: the mapping (reused while parameters and rate hold), the glide's
// start, and the rules above. True when the call's channels are to start
// again from zero.
inline bool beginRecoveringBlock(ParamSmoother& s, MappingCache& mapping, float A, float B, float C,
                                 double sampleRate) {
  const MappedCoefficients& next = mapping.map(A, B, C, sampleRate);
  const bool steady = endsAt(s, next);
  beginBlock(s, next);
  // A flat glide starts valid exactly when it ends valid, and dropping its
  // start would put the same bits back: the rules can change nothing.
  return !steady && applyRecoveryRules(s);
}

}  // namespace kaltro
