#include "KaltroKernel.h"

#include "kaltro/finite_output.h"
#include "kaltro/float_environment.h"
#include "kaltro/params.h"
#include "kaltro/recovery.h"

void KaltroKernel::Reset() {
  mChannel = kaltro::FilterChannel{};
  mSmoother = kaltro::ParamSmoother{};
  kaltro::seed(mDitherState);
}

void KaltroKernel::Process(const Float32* inSourceP, Float32* inDestP, UInt32 inFramesToProcess,
                           UInt32 inNumChannels, bool&) {
  // The render call has flushing on already; this also pins the x87 unit
  // the 80-bit dither runs on, and the rounding.
  const kaltro::ScopedFloatEnvironment environment(kaltro::Subnormals::Flushed);
  const Float64 sampleRate = GetSampleRate();
  // Read once per slice, in this order: a change lands at the next slice.
  const float a = GetParameter(kaltro::kParamA);
  const float b = GetParameter(kaltro::kParamB);
  const float c = GetParameter(kaltro::kParamC);
  if (kaltro::beginRecoveringBlock(mSmoother, mMapping, a, b, c, sampleRate)) mChannel = kaltro::FilterChannel{};

  const int frames = static_cast<int>(inFramesToProcess);
  for (int remaining = frames - 1; remaining >= 0; --remaining) {
    const double x = kaltro::guard(static_cast<double>(*inSourceP), mDitherState);
    const kaltro::Coefficients k = kaltro::blend(mSmoother, remaining, frames);
    const double y = kaltro::tick(mChannel, x, k.f, k.r, k.g);
    *inDestP = kaltro::finiteOrZero(kaltro::ditherToFloatExtended(y, mDitherState));
    inSourceP += inNumChannels;
    inDestP += inNumChannels;
  }
  kaltro::resetIfNotFinite(mChannel);
}
