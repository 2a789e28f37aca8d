/*
 * Runs one channel, or two side by side, through guard, filter tick and dither, one slice per
 * call. Each slice reads the unit's rate and parameters once, lets BeginSlice set up the smoother
 * and the mapping, then blends the coefficients frame by frame. Filter, smoother and noise state
 * live in the kernel and carry over from slice to slice until Reset.
 */
#include "KaltroKernel.h"

#include "kaltro/dither_pair.h"
#include "kaltro/finite_output.h"
#include "kaltro/float_environment.h"
#include "kaltro/params.h"
#include "kaltro/recovery.h"

namespace {

// The render call has flushing on already; this also pins the x87 unit the
// 80-bit dither runs on, and the rounding.
class AudioUnitFloatEnvironment : public kaltro::ScopedFloatEnvironment {
 public:
  AudioUnitFloatEnvironment() : ScopedFloatEnvironment(kaltro::Subnormals::Flushed, kaltro::X87::Pinned) {}
};

}  // namespace

void KaltroKernel::Reset() {
  // mMapping stays: it caches what the rate and parameters map to, nothing of the signal.
  mChannel = kaltro::FilterChannel{};
  mSmoother = kaltro::ParamSmoother{};
  kaltro::seed(mDitherState);
}

KaltroKernel::SliceParameters KaltroKernel::ReadSliceParameters() const {
  // In this order, once per slice: a change lands at the next slice.
  const Float64 sampleRate = GetSampleRate();
  const float a = GetParameter(kaltro::kParamA);
  const float b = GetParameter(kaltro::kParamB);
  const float c = GetParameter(kaltro::kParamC);
  return {sampleRate, a, b, c};
}

void KaltroKernel::BeginSlice(const SliceParameters& p) {
  if (kaltro::beginRecoveringBlock(mSmoother, mMapping, p.a, p.b, p.c, p.sampleRate)) mChannel = kaltro::FilterChannel{};
}

void KaltroKernel::Process(const Float32* inSourceP, Float32* inDestP, UInt32 inFramesToProcess,
                           UInt32 inNumChannels, bool&) {
  // Made first and held to the end of the call, so that the slice setup runs under it as well as
  // the loop.
  const AudioUnitFloatEnvironment environment;
  BeginSlice(ReadSliceParameters());

  const int frames = static_cast<int>(inFramesToProcess);
  // Counts down to 0 on the last frame: 4 frames give 3, 2, 1, 0, and an empty slice skips the
  // loop.
  for (int remaining = frames - 1; remaining >= 0; --remaining) {
    const double x = kaltro::guard(static_cast<double>(*inSourceP), mDitherState);
    const kaltro::Coefficients k = kaltro::blend(mSmoother, remaining, frames);
    const double y = kaltro::tick(mChannel, x, k.f, k.r, k.g);
    *inDestP = kaltro::finiteOrZero(kaltro::ditherToFloatExtended(y, mDitherState));
    inSourceP += inNumChannels;
    inDestP += inNumChannels;
  }
  // finiteOrZero mends only the output; a filter state that is not finite would carry into the
  // next slice.
  kaltro::resetIfNotFinite(mChannel);
}

void KaltroKernel::ProcessPair(ausdk::AUKernelBase& inNext, const Float32* inSourceP, Float32* inDestP,
                               const Float32* inNextSourceP, Float32* inNextDestP, UInt32 inFramesToProcess,
                               UInt32 inNumChannels, bool&, bool&) {
  auto& next = static_cast<KaltroKernel&>(inNext);
  const AudioUnitFloatEnvironment environment;
  // Both kernels' unit is the one unit: what each would read, read once.
  const SliceParameters parameters = ReadSliceParameters();
  BeginSlice(parameters);
  next.BeginSlice(parameters);
  // Comes after both setups, so an empty slice still runs BeginSlice for each kernel, as Process
  // does.
  if (inFramesToProcess == 0) return;

  // In locals, so that each call to sin need not store them back.
  kaltro::FilterChannelPair channels = kaltro::pairOf(mChannel, next.mChannel);
  // Const and not written back: the loop only reads the glide, while it changes the filter
  // channels and the dither.
  const kaltro::ParamSmootherPair glide = kaltro::pairOf(mSmoother, next.mSmoother);
  kaltro::DitherStatePair dither = {mDitherState, next.mDitherState};
  const int frames = static_cast<int>(inFramesToProcess);
  for (int remaining = frames - 1; remaining >= 0; --remaining) {
    const kaltro::DoublePair x = kaltro::guard(
        kaltro::pairOf(static_cast<double>(*inSourceP), static_cast<double>(*inNextSourceP)), dither);
    const auto k = kaltro::blend(glide, remaining, frames);
    const kaltro::DoublePair y = kaltro::tick(channels, x, k.f, k.r, k.g);
    const kaltro::FloatPair out = kaltro::finiteOrZero(kaltro::ditherToFloatExtended(y, dither));
    *inDestP = out[0];
    *inNextDestP = out[1];
    inSourceP += inNumChannels;
    inNextSourceP += inNumChannels;
    inDestP += inNumChannels;
    inNextDestP += inNumChannels;
  }
  // The loop worked on copies; without these stores the next slice would resume from where this
  // one began.
  kaltro::unpairResettingNotFinite(channels, mChannel, next.mChannel);
  mDitherState = dither[0];
  next.mDitherState = dither[1];
}
