// One channel of Kaltro: the filter, its coefficient glide and its noise
// source, driven once per render slice, or two channels' kernels at once.
#pragma once

#include "ausdk/AUEffectBase.h"
#include "kaltro/dither.h"
#include "kaltro/filter_channel.h"
#include "kaltro/param_smoother.h"

class KaltroKernel : public ausdk::AUKernelBase {
 public:
  explicit KaltroKernel(ausdk::AUEffectBase& unit) : AUKernelBase(unit) {}

  // Zeroed filter, the smoother's initial values, a fresh seed.
  void Reset() override;
  // Never touches ioSilence: the unit has no tail to report.
  void Process(const Float32* inSourceP, Float32* inDestP, UInt32 inFramesToProcess, UInt32 inNumChannels,
               bool& ioSilence) override;
  // Both kernels' channels in the lanes of one pair, each lane bit for bit
  // what Process gives that kernel: the same operations in half the
  // instructions. inNext is a KaltroKernel of the same unit.
  void ProcessPair(ausdk::AUKernelBase& inNext, const Float32* inSourceP, Float32* inDestP,
                   const Float32* inNextSourceP, Float32* inNextDestP, UInt32 inFramesToProcess,
                   UInt32 inNumChannels, bool& ioSilence, bool& ioNextSilence) override;

 private:
  struct SliceParameters {
    Float64 sampleRate;
    float a, b, c;
  };
  // The unit's rate and parameters, as a slice reads them.
  SliceParameters ReadSliceParameters() const;
  // The slice's block setup, with recovery.
  void BeginSlice(const SliceParameters& parameters);

  kaltro::FilterChannel mChannel;
  kaltro::ParamSmoother mSmoother;
  kaltro::MappingCache mMapping;  // pow and sqrt only when a parameter or the rate moves
  kaltro::DitherState mDitherState = 1;
};
