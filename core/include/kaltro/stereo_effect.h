// Kaltro as each stereo plug-in form holds it: the three values, the host's
// rate, the stereo path and its saved state. A form only translates its
// host's calls into this object's.
#pragma once

#include <atomic>
#include <cstdint>

#include "kaltro/block_split.h"
#include "kaltro/float_environment.h"
#include "kaltro/params.h"
#include "kaltro/state_chunk.h"
#include "kaltro/stereo_path.h"

namespace kaltro {

class StereoEffect {
 public:
  // Every value at its default from the parameter table, the rate 44100 Hz,
  // the filter silent, and the noise seeded from the C library's rand(),
  // left then right: the draws are part of the sound.
  StereoEffect() noexcept;
  StereoEffect(const StereoEffect&) = delete;
  StereoEffect& operator=(const StereoEffect&) = delete;

  // [any thread] index: a parameter's (isParamIndex). Stored as given: each
  // form pins what its host's interface has pinned.
  float value(int index) const { return values[index].load(std::memory_order_relaxed); }
  void setValue(int index, float value) { values[index].store(value, std::memory_order_relaxed); }

  // [host main thread] A rate no host runs at (not above 0, or not finite)
  // is refused, false, and the rate stays as it was. Held as a float, as the
  // VST 2 form has always held it: that is the rate the sound is defined at.
  bool setSampleRate(double rate);
  // The rule setSampleRate applies, for a form that must refuse a rate
  // before it makes an effect.
  static bool acceptsSampleRate(double rate);
  float sampleRate() const { return rate.load(std::memory_order_relaxed); }

  // [any thread] The 12-byte chunk of kaltro/state_chunk.h; a restore pins.
  void saveState(unsigned char (&bytes)[kStateChunkSize]) const;
  void restoreState(const unsigned char (&bytes)[kStateChunkSize]);

  // [audio thread, not processing] A fresh start, as a host's activation
  // asks: the filter silent and the glide from its initial values. The noise
  // runs on.
  void startAgain() { kaltro::startAgain(path); }

  // [audio thread] One call of the stereo loop at the values in force.
  template <typename Sample>
  void process(const Sample* inL, const Sample* inR, Sample* outL, Sample* outR, std::int32_t frames) {
    processStereo<Sample>(path, inL, inR, outL, outR, frames, value(kParamA), value(kParamB), value(kParamC),
                          sampleRate());
  }

  // [audio thread] One block with the host's changes in it, one call per
  // stretch of the block split (kaltro/block_split.h) that reads the points
  // as meaning says. in and out: each the block's two channels, or null
  // (then no frame is written, as in a block of no frames). Points also
  // tell, with given(), whether the host's block named their parameter: each
  // one named takes its value after the block, and the others keep theirs,
  // so that a state restored meanwhile stands. The split narrows the host's
  // values to floats in the defined environment, where a host's
  // flush-to-zero cannot make 0 of a subnormal one.
  template <PointValue meaning, typename Sample, typename Points>
  void process(Points (&points)[kNumParams], std::int32_t frames, Sample* const* in, Sample* const* out) {
    const ScopedFloatEnvironment environment(Subnormals::Kept);
    BlockSplit<Points, meaning> split = splitOf<meaning>(points, frames);
    const float rateInForce = sampleRate();
    const bool buffers = in && out;
    typename BlockSplit<Points, meaning>::Stretch s;
    while (split.next(s))
      processStereo<Sample>(path, buffers ? in[0] + s.begin : nullptr, buffers ? in[1] + s.begin : nullptr,
                            buffers ? out[0] + s.begin : nullptr, buffers ? out[1] + s.begin : nullptr,
                            s.end - s.begin, s.values[0], s.values[1], s.values[2], rateInForce);
    keepValuesAfter(split, points);
  }

  // [any thread] A block's changes without processing it (a block refused,
  // or a host's flush outside processing): as process leaves the values.
  template <PointValue meaning, typename Points>
  void takeValues(Points (&points)[kNumParams], std::int32_t frames) {
    const ScopedFloatEnvironment environment(Subnormals::Kept);
    BlockSplit<Points, meaning> split = splitOf<meaning>(points, frames);
    split.skipToEnd();
    keepValuesAfter(split, points);
  }

 private:
  template <PointValue meaning, typename Points>
  BlockSplit<Points, meaning> splitOf(Points (&points)[kNumParams], std::int32_t frames) const {
    float before[kNumParams];
    for (int i = 0; i < kNumParams; ++i) before[i] = value(i);
    return BlockSplit<Points, meaning>(points, frames, before);
  }

  template <typename Split, typename Points>
  void keepValuesAfter(const Split& split, const Points (&points)[kNumParams]) {
    for (int i = 0; i < kNumParams; ++i)
      if (points[i].given()) setValue(i, split.valueAfter(i));
  }

  // Written by the host's threads, and by a block's changes at its end; read
  // once per processing call.
  std::atomic<float> values[kNumParams];
  std::atomic<float> rate{44100.0f};
  // The audio thread's: both filter channels, the glide and both noises.
  StereoPath path;
};

}  // namespace kaltro
