// The base of an effect unit: one input, one output, equal channel counts,
// one kernel per channel; bypass and in-place processing.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "ausdk/AUBase.h"
#include "ausdk/AUKernelBase.h"

namespace ausdk {

class AUEffectBase : public AUBase {
 public:
  explicit AUEffectBase(AudioComponentInstance inAudioUnit, bool inProcessesInPlace = true);

  // Refuses unequal or zero channel counts; then one kernel per output channel.
  OSStatus Initialize() override;
  void Cleanup() override;
  // Resets every kernel.
  OSStatus Reset(AudioUnitScope inScope, AudioUnitElement inElement) override;

  OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                           UInt32& outDataSize, bool& outWritable) override;
  OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                       void* outData) override;
  OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                       const void* inData, UInt32 inDataSize) override;

  // The unit owns and deletes what this returns.
  virtual std::unique_ptr<AUKernelBase> NewKernel() = 0;

  // [any thread] The global element's parameters.
  AudioUnitParameterValue GetParameter(AudioUnitParameterID inParameterID) const {
    return Globals()->GetParameter(inParameterID);
  }
  void SetParameter(AudioUnitParameterID inParameterID, AudioUnitParameterValue inValue) {
    Globals()->SetParameter(inParameterID, inValue);
  }

  bool ProcessesInPlace() const { return mProcessesInPlace.load(std::memory_order_relaxed); }
  bool IsBypassEffect() const { return mBypassEffect.load(std::memory_order_relaxed); }

 protected:
  OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                  UInt32 nFrames) override;
  OSStatus ProcessScheduledSlice(void* inUserData, UInt32 inStartFrameInBuffer, UInt32 inSliceFramesToProcess,
                                 UInt32 inTotalBufferFrames) override;

 private:
  // Silence is passed on only once the unit's latency and tail have run out.
  bool IsInputSilent(AudioUnitRenderActionFlags inActionFlags, UInt32 inFramesToProcess);
  UInt32 SilentTimeoutFrames();

  std::vector<std::unique_ptr<AUKernelBase>> mKernelList;
  std::atomic<bool> mProcessesInPlace;
  std::atomic<bool> mBypassEffect{false};
  // Set by the host when bypass goes off; the render thread, which owns
  // the kernels, resets them at its next call that is not bypassed.
  std::atomic<bool> mResetPending{false};
  UInt32 mFramesUntilSilent = 0;
};

inline Float64 AUKernelBase::GetSampleRate() const { return mAudioUnit.GetSampleRate(); }

inline AudioUnitParameterValue AUKernelBase::GetParameter(AudioUnitParameterID inParameterID) const {
  return mAudioUnit.GetParameter(inParameterID);
}

}  // namespace ausdk
