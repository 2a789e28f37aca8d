// The component as a host meets it before rendering: open and close, the
// parameter descriptions, version, latency and tail, stream formats and
// initialisation, and the bounds on what a host may ask it to allocate.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <cstring>
#include <thread>
#include <vector>

#include "au_host.h"
#include "ausdk/AUBase.h"

namespace au_test {
namespace {

// Uses the raw instance instead of Unit, so the test can look at it between closing and freeing.
TEST(KaltroComponent, OpensWithTheDefaultParametersAndCloses) {
  AudioComponentInstance instance = nullptr;
  ASSERT_EQ(noErr, auhost::AudioComponentInstanceNew(Component(), &instance));
  ASSERT_NE(nullptr, instance->storage);
  for (const auto& [id, value] : {std::pair{0u, 0.5f}, {1u, 0.5f}, {2u, 1.0f}}) {
    // -1 is not a default of any parameter, so a call that writes nothing shows up.
    float got = -1.0f;
    EXPECT_EQ(noErr, AudioUnitGetParameter(instance, id, kAudioUnitScope_Global, 0, &got));
    EXPECT_EQ(value, got) << id;
  }
  EXPECT_EQ(noErr, CallComponentClose(instance));
  EXPECT_EQ(nullptr, instance->storage);
  // Without storage, every call is refused.
  EXPECT_EQ(kAudio_ParamError, AudioUnitInitialize(instance));
  EXPECT_EQ(kAudio_ParamError, CallComponentClose(instance));
  // Closing released the storage but not the instance record, which the test still owns and frees
  // here.
  delete instance;
}

// Opens, reads and disposes instances in parallel through one shared registration, to show that
// opening keeps no state that threads could upset.
TEST(KaltroComponent, OpensFromManyThreadsAtOnce) {
  constexpr int kThreads = 8, kOpensEach = 25;
  // Each thread counts in its own element, so the counters need no lock; they are read only after
  // the joins.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < kOpensEach; ++i) {
        AudioComponentInstance instance = nullptr;
        float freq = 0.0f;
        // The steps run in order and stop at the first failure. The fresh value of 0.5 also shows
        // that an instance does not see another's half-made state.
        if (auhost::AudioComponentInstanceNew(Component(), &instance) != noErr ||
            AudioUnitGetParameter(instance, 0, kAudioUnitScope_Global, 0, &freq) != noErr || freq != 0.5f ||
            auhost::AudioComponentInstanceDispose(instance) != noErr) {
          ++failures[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(0, failures[t]) << "thread " << t;
}

// Goes through valid ids, ids past the end and valid ids in the wrong scope; the last two kinds
// must both give the invalid-parameter code.
TEST(KaltroComponent, DescribesItsThreeParameters) {
  Unit unit;
  struct Case {
    AudioUnitScope scope;
    AudioUnitParameterID id;
    OSStatus result;
    const char* name;
    float defaultValue;
  } cases[] = {
      {kAudioUnitScope_Global, 0, noErr, "Freq", 0.5f},
      {kAudioUnitScope_Global, 1, noErr, "Reso", 0.5f},
      {kAudioUnitScope_Global, 2, noErr, "Output", 1.0f},
      {kAudioUnitScope_Global, 3, kAudioUnitErr_InvalidParameter, nullptr, 0},
      {kAudioUnitScope_Global, 0xFFFFFFFFu, kAudioUnitErr_InvalidParameter, nullptr, 0},
      {kAudioUnitScope_Input, 0, kAudioUnitErr_InvalidParameter, nullptr, 0},
      {kAudioUnitScope_Output, 2, kAudioUnitErr_InvalidParameter, nullptr, 0},
  };
  for (const Case& c : cases) {
    AudioUnitParameterInfo info;
    // Fills the record with a pattern, so a field the call did not write cannot pass for zero or
    // for an expected value.
    std::memset(&info, 0x5A, sizeof info);
    UInt32 size = sizeof info;
    EXPECT_EQ(c.result, AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterInfo, c.scope, c.id, &info, &size))
        << c.scope << "/" << c.id;
    if (c.result != noErr) {
      // An untouched field would read 0x5A5A5A5A, so this also proves that the flags were written
      // before the refusal.
      EXPECT_EQ(0xC0000000u, info.flags) << "the flags set before the check stay";
      continue;
    }
    // Success adds one bit, 0x08000000, to the flags seen on a refusal.
    EXPECT_EQ(0xC8000000u, info.flags);
    // The name is given twice, as a character array and as the string reference, and the two must
    // agree.
    EXPECT_STREQ(c.name, info.name);
    EXPECT_STREQ(c.name, info.cfNameString);
    EXPECT_EQ(kAudioUnitParameterUnit_Generic, info.unit);
    EXPECT_EQ(0.0f, info.minValue);
    EXPECT_EQ(1.0f, info.maxValue);
    EXPECT_EQ(c.defaultValue, info.defaultValue);
  }

  // 9 is not a valid id, so an entry the call leaves out is noticed.
  AudioUnitParameterID ids[3] = {9, 9, 9};
  EXPECT_EQ(noErr, unit.Get(kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, ids));
  EXPECT_EQ((std::vector<AudioUnitParameterID>{0, 1, 2}), std::vector<AudioUnitParameterID>(ids, ids + 3));
  // Starts at 1 so that the 0 below must come from the call. The input scope has the property but
  // an empty list, which is an answer and not an error.
  UInt32 inputListSize = 1;
  EXPECT_EQ(noErr, AudioUnitGetPropertyInfo(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Input, 0,
                                            &inputListSize, nullptr));
  EXPECT_EQ(0u, inputListSize);
}

TEST(KaltroComponent, HasNoNamedParameterValues) {
  Unit unit;
  // Id 3 is not a parameter, yet it gets the same answer as the real ones: the property as a whole
  // is missing.
  for (AudioUnitParameterID id : {0u, 1u, 2u, 3u}) {
    UInt32 size = 0;
    EXPECT_EQ(kAudioUnitErr_InvalidProperty,
              AudioUnitGetPropertyInfo(unit, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, id,
                                       &size, nullptr));
    CFArrayRef strings = nullptr;
    EXPECT_EQ(kAudioUnitErr_InvalidProperty,
              unit.Get(kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, id, strings));
  }
}

TEST(KaltroComponent, ReportsVersionAndNoLatencyOrTailAtAnyRate) {
  Unit unit;
  EXPECT_EQ(0x00010000, GetComponentVersion(unit));
  // The rate is set before each reading, so a latency or tail that depended on the rate would
  // show.
  for (Float64 rate : {8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 352800.0}) {
    ASSERT_EQ(noErr, unit.SetChannels(rate, 2, 2));
    // Negative starts make sure that the zeros below were written by the calls.
    Float64 latency = -1.0, tail = -1.0;
    EXPECT_EQ(noErr, unit.Get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latency));
    EXPECT_EQ(noErr, unit.Get(kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0, tail));
    EXPECT_EQ(0.0, latency) << rate;
    EXPECT_EQ(0.0, tail) << rate;
    // Negative zero compares equal to 0.0, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(latency) || std::signbit(tail));
  }
}

// Setting unequal counts or zero channels is accepted, as the two sides are set separately; only
// Initialize can judge them together, and it is where the refusal comes.
TEST(KaltroComponent, InitialisesOnlyWithEqualNonZeroChannelCounts) {
  struct Case {
    UInt32 inputs, outputs;
    OSStatus result;
  } cases[] = {
      {1, 1, noErr}, {2, 2, noErr}, {6, 6, noErr}, {1, 2, kAudioUnitErr_FormatNotSupported},
      {2, 1, kAudioUnitErr_FormatNotSupported}, {0, 0, kAudioUnitErr_FormatNotSupported},
  };
  for (const Case& c : cases) {
    Unit unit;
    ASSERT_EQ(noErr, unit.SetChannels(48000.0, c.inputs, c.outputs));
    EXPECT_EQ(c.result, AudioUnitInitialize(unit)) << c.inputs << " in, " << c.outputs << " out";
    // After a success the repeated call is harmless, and after a refusal the unit must not count
    // as initialised.
    EXPECT_EQ(c.result, AudioUnitInitialize(unit)) << "a second Initialize answers the same";
  }
}

TEST(KaltroComponent, AcceptsOnlyNonInterleavedNativeFloatFormats) {
  Unit unit;
  AudioStreamBasicDescription good{};
  // The default format is the base for the cases below, so it has to be a valid one.
  ASSERT_EQ(noErr, unit.Get(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, good));
  EXPECT_EQ(44100.0, good.mSampleRate);
  EXPECT_EQ(2u, good.mChannelsPerFrame);
  EXPECT_EQ(kAudioFormatLinearPCM, good.mFormatID);
  EXPECT_EQ(32u, good.mBitsPerChannel);
  EXPECT_NE(0u, good.mFormatFlags & kAudioFormatFlagIsNonInterleaved);

  // Each case spoils one property of a good format. The 64-bit case changes the byte counts too,
  // so the format stays consistent and is refused for its sample width alone.
  struct Case {
    const char* what;
    void (*change)(AudioStreamBasicDescription&);
  } refused[] = {
      {"interleaved", [](AudioStreamBasicDescription& f) { f.mFormatFlags &= ~kAudioFormatFlagIsNonInterleaved; }},
      {"integer", [](AudioStreamBasicDescription& f) { f.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsNonInterleaved; }},
      {"big-endian", [](AudioStreamBasicDescription& f) { f.mFormatFlags |= kAudioFormatFlagIsBigEndian; }},
      {"64-bit", [](AudioStreamBasicDescription& f) { f.mBitsPerChannel = 64; f.mBytesPerFrame = f.mBytesPerPacket = 8; }},
      {"not PCM", [](AudioStreamBasicDescription& f) { f.mFormatID = 0x61616320; }},
      {"rate 0", [](AudioStreamBasicDescription& f) { f.mSampleRate = 0.0; }},
  };
  for (const Case& c : refused) {
    // A fresh copy for each case keeps the changes from adding up.
    AudioStreamBasicDescription f = good;
    c.change(f);
    EXPECT_EQ(kAudioUnitErr_FormatNotSupported,
              unit.Set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, f)) << c.what;
  }
  // A size one byte short is an error of the value, not of the format, and so has another code.
  EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
            AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &good,
                                 sizeof good - 1));
  // The global scope has no stream format, and each side has a single element, numbered 0.
  EXPECT_EQ(kAudioUnitErr_InvalidScope, unit.Set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Global, 0, good));
  EXPECT_EQ(kAudioUnitErr_InvalidElement, unit.Set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 1, good));

  // Formats change only while uninitialised.
  ASSERT_EQ(noErr, AudioUnitInitialize(unit));
  AudioStreamBasicDescription mono = good;
  mono.mChannelsPerFrame = 1;
  EXPECT_EQ(kAudioUnitErr_PropertyNotWritable, unit.Set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, mono));
  EXPECT_EQ(kAudioUnitErr_PropertyNotWritable, unit.Set(kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, 96000.0));
  // Setting the current format again changes nothing, so it passes even while the unit is
  // initialised.
  EXPECT_EQ(noErr, unit.Set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, good)) << "unchanged is fine";
  ASSERT_EQ(noErr, AudioUnitUninitialize(unit));
  // The same mono format that was refused above is taken once the unit is uninitialised, although
  // the output still has two channels.
  EXPECT_EQ(noErr, unit.Set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, mono));
}

TEST(KaltroComponent, AnswersTheEffectProperties) {
  Unit unit;
  // The sizes are those of the 64-bit types: a stream format is one 8-byte rate and eight 4-byte
  // fields, 40 in all, and a render callback is two pointers, 16.
  struct Case {
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    OSStatus result;
    UInt32 size;
    bool writable;
  } cases[] = {
      {kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, noErr, 8, true},
      {kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, noErr, 40, true},
      {kAudioUnitProperty_ElementCount, kAudioUnitScope_Input, noErr, 4, false},
      {kAudioUnitProperty_Latency, kAudioUnitScope_Global, noErr, 8, false},
      {kAudioUnitProperty_TailTime, kAudioUnitScope_Global, noErr, 8, false},
      {kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, noErr, 4, true},
      {kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, noErr, 4, true},
      {kAudioUnitProperty_InPlaceProcessing, kAudioUnitScope_Global, noErr, 4, true},
      {kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, noErr, 16, true},
      {kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, kAudioUnitErr_InvalidProperty, 0, false},
      {kAudioUnitProperty_Latency, kAudioUnitScope_Input, kAudioUnitErr_InvalidScope, 0, false},
      {kAudioUnitProperty_ElementCount, 7, kAudioUnitErr_InvalidScope, 0, false},
      {9999, kAudioUnitScope_Global, kAudioUnitErr_InvalidProperty, 0, false},
  };
  for (const Case& c : cases) {
    UInt32 size = 0;
    // An untouched 2 would count as writable, so the read-only rows fail if the call does not
    // answer.
    Boolean writable = 2;
    EXPECT_EQ(c.result, AudioUnitGetPropertyInfo(unit, c.id, c.scope, 0, &size, &writable)) << c.id;
    // After a refusal, size and writable carry no promise and are not checked.
    if (c.result != noErr) continue;
    EXPECT_EQ(c.size, size) << c.id;
    EXPECT_EQ(c.writable, writable != 0) << c.id;
  }

  UInt32 elements = 0, inPlace = 0, maxFrames = 0;
  EXPECT_EQ(noErr, unit.Get(kAudioUnitProperty_ElementCount, kAudioUnitScope_Output, 0, elements));
  EXPECT_EQ(1u, elements);
  EXPECT_EQ(noErr, unit.Get(kAudioUnitProperty_InPlaceProcessing, kAudioUnitScope_Global, 0, inPlace));
  EXPECT_EQ(1u, inPlace);
  EXPECT_EQ(noErr, unit.Get(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, maxFrames));
  // Only a lower bound is checked, so the default may change as long as it stays above 512 frames.
  EXPECT_GT(maxFrames, 512u);

  // Setters take their value's exact size; a buffer too small is not written.
  const UInt32 bypass = 1;
  // Gives 2 bytes for a 4-byte value, so the setter must not read the rest.
  EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
            AudioUnitSetProperty(unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, &bypass, 2));
  // Claims 8 bytes where bypass holds 4, so the refusal has to rest on the size and come before
  // the value is used.
  EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
            AudioUnitSetProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &bypass, 8));
  EXPECT_EQ(kAudioUnitErr_PropertyNotWritable, unit.Set(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, 1.0));
  Float64 rate = 0.0;
  // The rate takes 8 bytes, and the unchanged 0.0 below shows that no part of it was written into
  // the smaller buffer.
  UInt32 small = 4;
  EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
            AudioUnitGetProperty(unit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, &rate, &small));
  EXPECT_EQ(0.0, rate);
}

TEST(KaltroComponent, KeepsParameterValuesUnclampedAcrossItsLifeCycle) {
  Unit unit;
  EXPECT_EQ(noErr, unit.SetParameter(0, 7.0f));
  EXPECT_EQ(noErr, unit.SetParameter(1, -2.5f));
  // The next three calls are wrong in id, scope and element in turn, and each has its own code.
  // The last two try to set id 0 to 0.1, so its 7.0 at the end shows that neither got through.
  EXPECT_EQ(kAudioUnitErr_InvalidParameter, unit.SetParameter(3, 0.1f));
  EXPECT_EQ(kAudioUnitErr_InvalidParameter, AudioUnitSetParameter(unit, 0, kAudioUnitScope_Input, 0, 0.1f, 0));
  EXPECT_EQ(kAudioUnitErr_InvalidElement, AudioUnitSetParameter(unit, 0, kAudioUnitScope_Global, 1, 0.1f, 0));
  ASSERT_EQ(noErr, AudioUnitInitialize(unit));
  // Reset clears what rendering leaves behind, and must not touch parameter values.
  EXPECT_EQ(noErr, AudioUnitReset(unit, kAudioUnitScope_Global, 0));
  ASSERT_EQ(noErr, AudioUnitUninitialize(unit));
  EXPECT_EQ(7.0f, unit.Parameter(0));
  EXPECT_EQ(-2.5f, unit.Parameter(1));
  EXPECT_EQ(1.0f, unit.Parameter(2));
}

TEST(KaltroComponent, RefusesMalformedCalls) {
  Unit unit;
  const AudioComponentInstance instance = unit;
  ComponentCall unknown = AUSDKMakeCall(0x7777);
  // Calls the component's entry directly, as the typed wrappers would not let a test send an
  // unknown selector or a null call.
  EXPECT_EQ(badComponentSelector, instance->entry(&unknown, instance));
  EXPECT_EQ(kAudio_ParamError, instance->entry(nullptr, instance));
  EXPECT_EQ(kAudio_ParamError, instance->entry(&unknown, nullptr));
  // The Unit constructor has already opened this instance, and a second open must not replace its
  // storage.
  EXPECT_EQ(kAudio_ParamError, CallComponentOpen(instance)) << "already open";
  EXPECT_EQ(kAudio_ParamError, AudioUnitGetParameter(unit, 0, kAudioUnitScope_Global, 0, nullptr));
  // The size is right for the property, so the null pointer alone is the reason for the refusal.
  EXPECT_EQ(kAudio_ParamError, AudioUnitSetProperty(unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, nullptr, 4));
}

// Initialize allocates channels x frames per element: values beyond the
// bounds are refused before anything is allocated, values within them work.
TEST(KaltroComponent, RefusesSliceLengthsAndChannelCountsNoHostNeeds) {
  // The rows hold the exact limits, one past each, and extreme values whose product is close to
  // 2^62 samples. Both limits are tested together, and the first row must also initialise.
  struct Case {
    UInt32 frames, channels;
    OSStatus framesResult, formatResult;
  } cases[] = {
      {ausdk::AUBase::kMaxFramesPerSliceLimit, ausdk::AUBase::kMaxChannels, noErr, noErr},
      {ausdk::AUBase::kMaxFramesPerSliceLimit + 1, ausdk::AUBase::kMaxChannels + 1,
       kAudioUnitErr_InvalidPropertyValue, kAudioUnitErr_FormatNotSupported},
      {0xFFFFFFFFu, 1u << 30, kAudioUnitErr_InvalidPropertyValue, kAudioUnitErr_FormatNotSupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, " << c.channels << " channels");
    Unit unit;
    EXPECT_EQ(c.framesResult, unit.Set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, c.frames));
    EXPECT_EQ(c.formatResult, unit.SetChannels(48000.0, c.channels, c.channels));
    UInt32 frames = 0;
    ASSERT_EQ(noErr, unit.Get(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, frames));
    // A refused slice length leaves the default in place, neither clamped to the limit nor set to
    // zero.
    EXPECT_EQ(c.framesResult == noErr ? c.frames : ausdk::AUBase::kDefaultMaxFramesPerSlice, frames);
    EXPECT_EQ(noErr, AudioUnitInitialize(unit)) << "a refused value leaves the unit as it was";
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)  // their allocators do not fail softly
// With too little address space for its buffers, Initialize fails with the
// out-of-memory code and leaves the unit uninitialised, to succeed later.
TEST(KaltroComponent, InitializeFailsCleanlyWhenMemoryRunsOut) {
#if KALTRO_TEST_EMULATED
  // Skipping returns from the test here, so the part below does not run under emulation.
  GTEST_SKIP() << "under qemu-user the address-space limit is the emulator's, which keeps it from its guest";
#endif
  // Runs in a child process, so the lowered limit and any damage from it cannot reach the other
  // tests. The limit is the address space now in use, the first number in statm times the page
  // size, plus 8 MiB, too little for the buffers. Only the soft limit is changed, so it can be
  // raised again for the second attempt. The child reports through its exit code, 0 if the first
  // call ran out of memory and the later one worked, and _Exit ends it without running destructors
  // or exit handlers.
  EXPECT_EXIT(
      {
        Unit unit;
        unit.Set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0,
                 ausdk::AUBase::kMaxFramesPerSliceLimit);
        unit.SetChannels(48000.0, ausdk::AUBase::kMaxChannels, ausdk::AUBase::kMaxChannels);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (8u << 20);  // buffers need 32 MiB
        setrlimit(RLIMIT_AS, &limit);
        const OSStatus starved = AudioUnitInitialize(unit);
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_AS, &limit);
        const OSStatus later = AudioUnitInitialize(unit);
        std::_Exit(starved == kAudio_MemFullError && later == noErr ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace au_test
