// One channel's processor of an effect unit. The unit makes one per output
// channel when it initialises and calls each once per render slice, two
// neighbouring channels' kernels together.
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

  // [render thread] This channel and the next one's kernel at once, with
  // the same frames and stride; a kernel whose arithmetic runs in the lanes
  // of a vector does both channels' work in one pass. By default, one after
  // the other. The unit makes all its kernels alike, so an override may take
  // inNext to be of its own kind.
  virtual void ProcessPair(AUKernelBase& inNext, const Float32* inSourceP, Float32* inDestP,
                           const Float32* inNextSourceP, Float32* inNextDestP, UInt32 inFramesToProcess,
                           UInt32 inNumChannels, bool& ioSilence, bool& ioNextSilence) {
    Process(inSourceP, inDestP, inFramesToProcess, inNumChannels, ioSilence);
    inNext.Process(inNextSourceP, inNextDestP, inFramesToProcess, inNumChannels, ioNextSilence);
  }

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
