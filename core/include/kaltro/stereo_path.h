// The stereo loop of the stereo plug-in forms: per call one block setup,
// then per frame the guard, the glide, the left and the right filter
// channel, and the dither (32-bit) or just the noise's advance (64-bit).
// Output that would not be finite is written as 0.0, and a channel left
// non-finite starts again from zero after the call.
#pragma once

#include <cstdint>
#include <type_traits>

#include "kaltro/dither.h"
#include "kaltro/dither_pair.h"
#include "kaltro/filter_channel.h"
#include "kaltro/finite_output.h"
#include "kaltro/float_environment.h"
#include "kaltro/param_smoother.h"
#include "kaltro/recovery.h"

namespace kaltro {

// Everything the loop keeps between calls; it belongs to the audio thread.
struct StereoPath {
  FilterChannel left;
  FilterChannel right;
  ParamSmoother smoother;
  DitherState ditherStateL = 0;
  DitherState ditherStateR = 0;
  MappingCache mapping;
};

// Left first, then right: two successive draws of the C library generator.
inline void seed(StereoPath& p) {
  seed(p.ditherStateL);
  seed(p.ditherStateR);
}

// A fresh start, as a host's activation asks: the filter silent and the
// glide from its initial values. The noise runs on.
inline void startAgain(StereoPath& p) {
  p.left = FilterChannel{};
  p.right = FilterChannel{};
  p.smoother = ParamSmoother{};
}

// [audio thread] One processing call, in the floating-point environment the
// sound is defined in, whatever the host's. The block setup happens for every
// call, also one of no frames or without buffers, which then writes nothing.
// Inputs may be the outputs: each frame's inputs are read before its outputs
// are written.
template <typename Sample>
void processStereo(StereoPath& p, const Sample* inL, const Sample* inR, Sample* outL, Sample* outR,
                   std::int32_t frames, float A, float B, float C, double sampleRate) {
  const ScopedFloatEnvironment environment(Subnormals::Kept);
  if (beginRecoveringBlock(p.smoother, p.mapping, A, B, C, sampleRate)) p.left = p.right = FilterChannel{};
  if (frames <= 0 || !inL || !inR || !outL || !outR) return;

  // Both channels' recurrences run in the lanes of one pair: the same
  // operations in half the instructions. The state is copied into locals
  // so that each call to sin need not store it back through p.
  FilterChannelPair channels = pairOf(p.left, p.right);
  DitherStatePair dither = {p.ditherStateL, p.ditherStateR};
  for (std::int32_t i = 0; i < frames; ++i) {
    const DoublePair x = guard(pairOf(static_cast<double>(inL[i]), static_cast<double>(inR[i])), dither);
    const Coefficients k = blend(p.smoother, frames - 1 - i, frames);
    const DoublePair y = tick(channels, x, pairOf(k.f, k.f), pairOf(k.r, k.r), pairOf(k.g, k.g));
    if constexpr (std::is_same_v<Sample, float>) {
      const FloatPair out = finiteOrZero(ditherToFloat(y, dither));
      outL[i] = out[0];
      outR[i] = out[1];
    } else {
      // No dither, but the noise moves as if there were.
      advance(dither);
      const DoublePair out = finiteOrZero(y);
      outL[i] = out[0];
      outR[i] = out[1];
    }
  }
  unpairResettingNotFinite(channels, p.left, p.right);
  p.ditherStateL = dither[0];
  p.ditherStateR = dither[1];
}

}  // namespace kaltro
