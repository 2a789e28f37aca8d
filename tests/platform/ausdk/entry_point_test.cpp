// The layer's entry with small units of its own: the error mapping when a
// unit's construction throws, and silence passed on only after a unit's
// tail has run out.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "ausdk/AUEffectBase.h"
#include "ausdk/AudioUnitCalls.h"
#include "ausdk/ComponentEntryPoint.h"

namespace ausdk {
namespace {

// Copies its input and leaves the silence flag, the unnamed last argument, as it was. Whether
// silence is passed on is therefore decided by the layer, not by this kernel.
class CopyKernel : public AUKernelBase {
 public:
  using AUKernelBase::AUKernelBase;
  void Process(const Float32* in, Float32* out, UInt32 frames, UInt32 stride, bool&) override {
    for (UInt32 i = 0; i < frames; ++i) out[i * stride] = in[i * stride];
  }
};

enum class Failure { OutOfMemory, Status, Other };

// The failure is a template argument because an entry is a plain function pointer with no room for
// data: each kind needs a unit type of its own.
template <Failure kFailure>
class FailingUnit : public AUEffectBase {
 public:
  explicit FailingUnit(AudioComponentInstance instance) : AUEffectBase(instance) {
    if (kFailure == Failure::OutOfMemory) throw std::bad_alloc();
    // Throws a bare status number, which the entry must return unchanged, unlike the other two,
    // which it translates.
    if (kFailure == Failure::Status) throw OSStatus{-12345};
    throw std::runtime_error("no");
  }
  // Not reached, as no constructor of this class completes.
  std::unique_ptr<AUKernelBase> NewKernel() override { return std::make_unique<CopyKernel>(*this); }
};

// Gives each unit type an address that fits the entry field of an instance record.
template <class Unit>
OSStatus Entry(const ComponentCall* call, AudioComponentInstance instance) {
  return ComponentEntryPoint<Unit>::Dispatch(call, instance);
}

// Each case opens a unit whose constructor throws. Besides the mapped result, the record must keep
// no storage, so that a later call on it is refused with a parameter error and does not reach a
// half-built unit.
TEST(ComponentEntryPoint, MapsWhatAConstructorThrowsToAResult) {
  struct Case {
    AudioComponentEntryProc entry;
    OSStatus result;
  } cases[] = {
      {Entry<FailingUnit<Failure::OutOfMemory>>, kAudio_MemFullError},
      {Entry<FailingUnit<Failure::Status>>, -12345},
      {Entry<FailingUnit<Failure::Other>>, -1},
  };
  for (const Case& c : cases) {
    ComponentInstanceRecord instance{{}, 0, c.entry, nullptr};
    EXPECT_EQ(c.result, CallComponentOpen(&instance));
    EXPECT_EQ(nullptr, instance.storage);
    EXPECT_EQ(kAudio_ParamError, AudioUnitInitialize(&instance)) << "no storage";
  }
}

// A unit whose output rings for 10 ms after its input stops.
class TailUnit : public AUEffectBase {
 public:
  using AUEffectBase::AUEffectBase;
  // In seconds: at the test's 1000 Hz this makes 10 frames.
  Float64 GetTailTime() override { return 0.010; }
  bool SupportsTail() override { return true; }
  std::unique_ptr<AUKernelBase> NewKernel() override { return std::make_unique<CopyKernel>(*this); }
};

// Ones, or silence flagged as such, as *refCon says.
OSStatus Input(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*, UInt32, UInt32 frames,
               AudioBufferList* io) {
  // Read anew on each render, so the test switches between sound and silence by changing its own
  // variable, without setting the callback again.
  const bool silent = *static_cast<bool*>(refCon);
  for (UInt32 i = 0; i < frames; ++i) static_cast<Float32*>(io->mBuffers[0].mData)[i] = silent ? 0.0f : 1.0f;
  if (silent) *flags |= kAudioUnitRenderAction_OutputIsSilence;
  return noErr;
}

TEST(AUEffectBase, PassesSilenceOnOnlyAfterTheTail) {
  ComponentInstanceRecord instance{{}, 0, Entry<TailUnit>, nullptr};
  ASSERT_EQ(noErr, CallComponentOpen(&instance));
  AudioStreamBasicDescription format{};
  UInt32 size = sizeof format;
  // Starts from the format the unit reports, so only the rate and channel count change and the
  // other fields stay as the unit gave them.
  ASSERT_EQ(noErr, AudioUnitGetProperty(&instance, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0,
                                        &format, &size));
  format.mSampleRate = 1000.0;  // the tail is 10 frames
  format.mChannelsPerFrame = 1;
  for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
    ASSERT_EQ(noErr, AudioUnitSetProperty(&instance, kAudioUnitProperty_StreamFormat, scope, 0, &format, size));
  }
  bool silentInput = true;
  const AURenderCallbackStruct input{Input, &silentInput};
  ASSERT_EQ(noErr, AudioUnitSetProperty(&instance, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                                        &input, sizeof input));
  ASSERT_EQ(noErr, AudioUnitInitialize(&instance));

  // Calls of 4 frames. Right after initialising nothing rings; after sound,
  // the silent calls carry 4, 8 and then the last 2 of the tail's 10 frames.
  struct Step {
    // Silent frames already rendered before each of the last four calls: 0, 4, 8 and 12. At 8 the
    // tail still has 2 frames left, so that whole call counts as sound; 12 is past 10, so silence
    // passes.
    bool silentIn, silentOut;
  } steps[] = {{true, true}, {false, false}, {true, false}, {true, false}, {true, false}, {true, true}};
  // The same zero time goes into every call, so the tail can't be measured by time stamps here,
  // only by frames rendered.
  const AudioTimeStamp time{};
  int call = 0;
  for (const Step& s : steps) {
    silentInput = s.silentIn;
    AudioUnitRenderActionFlags flags = 0;
    // One mono buffer with null data, by which a host asks the unit to supply its own memory. It
    // is made anew for each call because rendering may fill in the pointer.
    AudioBufferList list{1, {{1, 0, nullptr}}};
    ASSERT_EQ(noErr, AudioUnitRender(&instance, &flags, &time, 0, 4, &list));
    EXPECT_EQ(s.silentOut, (flags & kAudioUnitRenderAction_OutputIsSilence) != 0) << "call " << call++;
  }
  EXPECT_EQ(noErr, CallComponentClose(&instance));
}

}  // namespace
}  // namespace ausdk
