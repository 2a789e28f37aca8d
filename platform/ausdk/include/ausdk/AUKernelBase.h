// One channel's processor of an effect unit. The unit makes one per output
// channel when it initialises and calls each once per render slice.
#pragma once

#include "ausdk/AudioUnitProperties.h"

namespace ausdk {

class AUEffectBase;

class AUKernelBase {
 public:
  explicit AUKernelBase(AUEffectBase& inAudioUnit) : mAudioUnit(inAudioUnit) {}
  AUKernelBase(const AUKernelBase&) = delete;
  AUKernelBase& operator=(const AUKernelBase&) = delete;
  virtual ~AUKernelBase() = default;

  // [host main thread, or render thread between slices]
  virtual void Reset() {}

  // [render thread] inNumChannels is the distance, in samples, from one
  // frame's sample of this channel to the next frame's. ioSilence comes in
  // true when the input is silent; a kernel that makes sound anyway
  // clears it.
  virtual void Process(const Float32* inSourceP, Float32* inDestP, UInt32 inFramesToProcess, UInt32 inNumChannels,
                       bool& ioSilence) = 0;

  // [render thread] The unit's rate, and its global parameters.
  Float64 GetSampleRate() const;
  AudioUnitParameterValue GetParameter(AudioUnitParameterID inParameterID) const;

  void SetChannelNum(UInt32 inChannel) { mChannelNum = inChannel; }
  UInt32 GetChannelNum() const { return mChannelNum; }

 protected:
  AUEffectBase& mAudioUnit;

 private:
  UInt32 mChannelNum = 0;
};

}  // namespace ausdk
