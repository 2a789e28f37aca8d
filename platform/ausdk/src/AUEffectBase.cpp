/*
 * Runs an effect through one kernel per channel, between input element 0 and output element 0.
 * Initialize creates the kernels, and Render pulls the input, settles which memory the output
 * uses, and then either copies the audio or has it processed. Processing passes a SliceBuffers
 * through ProcessForScheduledParams to ProcessScheduledSlice, which runs the kernels and gathers
 * whether they all left silence. SetProperty does not touch the kernels: it leaves a request in
 * mResetPending that Render carries out.
 */
#include "ausdk/AUEffectBase.h"

#include <cmath>
#include <cstring>

#include "ausdk/PropertyValue.h"

namespace ausdk {
namespace {

// What the kernels of one render call read and write.
struct SliceBuffers {
  const AudioBufferList& input;
  AudioBufferList& output;
  bool inputSilent;
  // Starts true and is only ever ANDed, so one channel with sound in one slice makes the whole
  // render count as not silent.
  bool outputSilent;
};

// Compares addresses, not samples. It is true when the effect works in place on that channel,
// where copying is needless and clearing would wipe the input.
bool SameBuffer(const AudioBufferList& a, const AudioBufferList& b, UInt32 i) {
  return a.mBuffers[i].mData == b.mBuffers[i].mData;
}

}  // namespace

AUEffectBase::AUEffectBase(AudioComponentInstance inAudioUnit, bool inProcessesInPlace)
    : AUBase(inAudioUnit, 1, 1), mProcessesInPlace(inProcessesInPlace) {}

OSStatus AUEffectBase::Initialize() {
  const UInt32 inputs = Input(0)->NumberChannels();
  const UInt32 outputs = Output(0)->NumberChannels();
  // Each kernel reads one input channel and writes the output channel of the same index, so the
  // counts must be equal and not zero.
  if (inputs != outputs || outputs == 0) return kAudioUnitErr_FormatNotSupported;
  mKernelList.clear();  // left over only if an earlier attempt ran out of memory
  for (UInt32 channel = 0; channel < outputs; ++channel) {
    mKernelList.push_back(NewKernel());
    mKernelList.back()->SetChannelNum(channel);
  }
  mFramesUntilSilent = 0;
  return noErr;
}

void AUEffectBase::Cleanup() { mKernelList.clear(); }

OSStatus AUEffectBase::Reset(AudioUnitScope inScope, AudioUnitElement inElement) {
  // A full reset satisfies any request still waiting, so the next render need not repeat it.
  mResetPending.store(false, std::memory_order_relaxed);
  for (const auto& kernel : mKernelList) kernel->Reset();
  mFramesUntilSilent = 0;
  return AUBase::Reset(inScope, inElement);
}

OSStatus AUEffectBase::GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                       AudioUnitElement inElement, UInt32& outDataSize, bool& outWritable) {
  if (inID != kAudioUnitProperty_BypassEffect && inID != kAudioUnitProperty_InPlaceProcessing) {
    return AUBase::GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
  }
  if (inScope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
  outDataSize = sizeof(UInt32);
  outWritable = true;
  return noErr;
}

OSStatus AUEffectBase::GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                                   void* outData) {
  switch (inID) {
    case kAudioUnitProperty_BypassEffect:
      WritePropertyValue<UInt32>(outData, IsBypassEffect() ? 1 : 0);
      return noErr;
    case kAudioUnitProperty_InPlaceProcessing:
      WritePropertyValue<UInt32>(outData, ProcessesInPlace() ? 1 : 0);
      return noErr;
    default:
      return AUBase::GetProperty(inID, inScope, inElement, outData);
  }
}

OSStatus AUEffectBase::SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                                   const void* inData, UInt32 inDataSize) {
  if (inID != kAudioUnitProperty_BypassEffect && inID != kAudioUnitProperty_InPlaceProcessing) {
    return AUBase::SetProperty(inID, inScope, inElement, inData, inDataSize);
  }
  if (inScope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
  // Any other size is refused before the value is read, and any nonzero value counts as on.
  if (inDataSize != sizeof(UInt32)) return kAudioUnitErr_InvalidPropertyValue;
  const bool on = ReadPropertyValue<UInt32>(inData) != 0;
  if (inID == kAudioUnitProperty_InPlaceProcessing) {
    mProcessesInPlace.store(on, std::memory_order_relaxed);
    return noErr;
  }
  // The kernels missed the audio that went past them: they start afresh,
  // on the render thread, which may be rendering now.
  if (!on && IsBypassEffect() && IsInitialized()) mResetPending.store(true, std::memory_order_relaxed);
  // The reset is requested only when bypass goes from on to off on an initialized unit, so writing
  // off twice does not disturb running kernels. The release store comes after the request so that
  // Render, on seeing bypass off, sees the request too.
  mBypassEffect.store(on, std::memory_order_release);
  return noErr;
}

// Gives the number of frames for which the output may still sound after the input falls silent. A
// latency of 0.25 s and a tail of 0.5 s at 48000 Hz give 36000 frames.
UInt32 AUEffectBase::SilentTimeoutFrames() {
  const Float64 seconds = GetLatency() + (SupportsTail() ? GetTailTime() : 0.0);
  const Float64 frames = std::ceil(seconds * GetSampleRate());
  if (!(frames > 0.0)) return 0;  // also NaN
  // Converting a Float64 beyond the range of UInt32 is undefined, so long or infinite tails are
  // held at the largest value.
  return frames < 4294967295.0 ? static_cast<UInt32>(frames) : 4294967295u;
}

// Reports silence only once the tail has run out, and must be called once per render because it
// counts down. With 1000 frames to go and renders of 512, the count falls to 488 and then 0, and
// the third silent render returns true.
bool AUEffectBase::IsInputSilent(AudioUnitRenderActionFlags inActionFlags, UInt32 inFramesToProcess) {
  if ((inActionFlags & kAudioUnitRenderAction_OutputIsSilence) == 0) {
    // Any input with sound rewinds the countdown to the full tail.
    mFramesUntilSilent = SilentTimeoutFrames();
    return false;
  }
  if (mFramesUntilSilent == 0) return true;
  // Subtracts no more than what is left, so the unsigned count stops at 0 and does not wrap.
  mFramesUntilSilent -= inFramesToProcess < mFramesUntilSilent ? inFramesToProcess : mFramesUntilSilent;
  return false;
}

OSStatus AUEffectBase::Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                              UInt32 nFrames) {
  AUInputElement& input = *Input(0);
  AUOutputElement& output = *Output(0);
  // The flags are handed on, so a source that delivers silence marks it in ioActionFlags, where
  // IsInputSilent reads it.
  const OSStatus result = input.PullInput(ioActionFlags, inTimeStamp, 0, nFrames);
  if (result != noErr) return result;

  AudioBufferList& source = input.GetBufferList();
  // This has to come before the output list is fetched below, so that dest refers to the input's
  // memory when processing in place.
  if (output.WillAllocateBuffer() && ProcessesInPlace()) output.UseBuffersOf(source);
  AudioBufferList& dest = output.GetBufferList();
  const UInt32 channels = output.NumberChannels();
  const std::size_t bytes = std::size_t{nFrames} * sizeof(Float32);

  // Acquire: a render that sees bypass off also sees the reset it asked for.
  const bool bypass = mBypassEffect.load(std::memory_order_acquire);
  // Bypass is tested first, so a request is not used up while the effect is bypassed. The exchange
  // takes it just once.
  if (!bypass && mResetPending.exchange(false, std::memory_order_relaxed)) Reset(kAudioUnitScope_Global, 0);
  if (bypass) {
    // Bypass does not go through ProcessForScheduledParams, so the scheduled parameter changes are
    // applied here.
    ApplyScheduledParameters();
    for (UInt32 i = 0; i < channels; ++i) {
      if (!SameBuffer(source, dest, i)) std::memmove(dest.mBuffers[i].mData, source.mBuffers[i].mData, bytes);
    }
  } else {
    SliceBuffers slice{source, dest, IsInputSilent(ioActionFlags, nFrames), true};
    ProcessForScheduledParams(nFrames, &slice);
    if (slice.outputSilent) {
      ioActionFlags |= kAudioUnitRenderAction_OutputIsSilence;
    } else {
      // The flag may still be set from the silent input while the kernels play out a tail, so it
      // has to be cleared.
      ioActionFlags &= ~static_cast<AudioUnitRenderActionFlags>(kAudioUnitRenderAction_OutputIsSilence);
    }
  }

  // Output flagged silent is made silent, unless it is the input's own
  // memory, where the flag alone tells the host.
  if ((ioActionFlags & kAudioUnitRenderAction_OutputIsSilence) != 0) {
    for (UInt32 i = 0; i < channels; ++i) {
      if (!SameBuffer(source, dest, i)) std::memset(dest.mBuffers[i].mData, 0, bytes);
    }
  }
  return noErr;
}

// Processes one run of frames, and inStartFrameInBuffer moves both pointers to its start. If 512
// frames are split at 200, the second call starts at sample 200 and covers 312.
OSStatus AUEffectBase::ProcessScheduledSlice(void* inUserData, UInt32 inStartFrameInBuffer,
                                             UInt32 inSliceFramesToProcess, UInt32) {
  auto& slice = *static_cast<SliceBuffers*>(inUserData);
  const auto source = [&](std::size_t channel) {
    return static_cast<const Float32*>(slice.input.mBuffers[channel].mData) + inStartFrameInBuffer;
  };
  const auto dest = [&](std::size_t channel) {
    return static_cast<Float32*>(slice.output.mBuffers[channel].mData) + inStartFrameInBuffer;
  };
  const std::size_t kernels = mKernelList.size();
  std::size_t channel = 0;
  // Kernels run in pairs, with an odd one left for the single call below: 5 channels give the
  // pairs 0-1 and 2-3, then 4 alone.
  for (; channel + 1 < kernels; channel += 2) {
    // Each channel starts from its own copy of the input's silence flag. The value left after the
    // call is taken as the silence of that channel's output.
    bool silence = slice.inputSilent, nextSilence = slice.inputSilent;
    mKernelList[channel]->ProcessPair(*mKernelList[channel + 1], source(channel), dest(channel), source(channel + 1),
                                      dest(channel + 1), inSliceFramesToProcess, 1, silence, nextSilence);
    slice.outputSilent = slice.outputSilent && silence && nextSilence;
  }
  if (channel < kernels) {
    bool silence = slice.inputSilent;
    mKernelList[channel]->Process(source(channel), dest(channel), inSliceFramesToProcess, 1, silence);
    slice.outputSilent = slice.outputSilent && silence;
  }
  return noErr;
}

}  // namespace ausdk
