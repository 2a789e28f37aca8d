// The built Audio Unit's render calls make no allocation, free or mutex
// lock: from the first render after initialising, in place and into host
// buffers, through every slice length up to the maximum, events scheduled
// for the call, parameter writes from the render thread, bypass toggled
// between calls, silence, NaN input and out-of-range parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "au_host.h"
#include "realtime_guard.h"

namespace {

using kaltro_realtime::Calls;
using kaltro_realtime::callsDuring;

constexpr UInt32 kFrames = 4096;  // the unit's default maximum per slice

// A stereo signal the input callback copies out; it allocates nothing.
struct Source {
  float samples[2][kFrames];
  bool silent = false;

  static OSStatus Render(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*, UInt32,
                         UInt32 frames, AudioBufferList* ioData) {
    auto& self = *static_cast<Source*>(refCon);
    for (UInt32 i = 0; i < ioData->mNumberBuffers; ++i) {
      std::memcpy(ioData->mBuffers[i].mData, self.samples[i], frames * sizeof(float));
    }
    if (self.silent) *flags |= kAudioUnitRenderAction_OutputIsSilence;
    return noErr;
  }
};

// Two-buffer lists made before any count starts.
struct Output {
  alignas(AudioBufferList) unsigned char storage[sizeof(AudioBufferList) + sizeof(AudioBuffer)];
  float host[2][kFrames];
  AudioBufferList* list = reinterpret_cast<AudioBufferList*>(storage);

  // In place the unit lends its buffers; otherwise it writes into ours.
  void Prepare(bool inPlace, UInt32 frames) {
    list->mNumberBuffers = 2;
    for (int i = 0; i < 2; ++i) {
      list->mBuffers[i] = {1, inPlace ? 0 : frames * 4u, inPlace ? nullptr : host[i]};
    }
  }
};

AudioUnitParameterEvent Immediate(AudioUnitParameterID id, UInt32 offset, float value) {
  AudioUnitParameterEvent e{};
  e.parameter = id;
  e.eventType = kParameterEvent_Immediate;
  e.eventValues.immediate = {offset, value};
  return e;
}

AudioUnitParameterEvent Ramp(AudioUnitParameterID id, SInt32 offset, UInt32 duration, float from, float to) {
  AudioUnitParameterEvent e{};
  e.parameter = id;
  e.eventType = kParameterEvent_Ramped;
  e.eventValues.ramp = {offset, duration, from, to};
  return e;
}

// The guard must see what the unit itself calls, or zero proves nothing:
// the class info's size is its text's, built and freed inside the bundle.
TEST(KaltroAuRealtime, GuardCountsCallsMadeInsideTheBundle) {
  au_test::Unit unit;
  UInt32 size = 0;
  const Calls sizing = callsDuring([&] {
    AudioUnitGetPropertyInfo(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &size, nullptr);
  });
  EXPECT_GT(size, 0u);
  EXPECT_GE(sizing.news, 1) << sizing.describe();
  EXPECT_GE(sizing.deletes, 1) << sizing.describe();
}

// What the host does before one render, outside the count, and what the
// render thread does with it, inside.
struct Step {
  const char* what;
  UInt32 frames;
  bool inPlace;
  int bypass;          // -1 leaves it alone, else the new setting
  float freq;          // NaN: leave Freq alone (set on the render thread, counted)
  bool events;         // events scheduled for this render (counted)
  bool silent;
  float poison;        // 0, or a value for input sample 0 of the left channel
};

TEST(KaltroAuRealtime, RenderNeitherAllocatesNorLocks) {
  const float keep = std::numeric_limits<float>::quiet_NaN();
  const Step steps[] = {
      {"the first render after initialising", 512, true, -1, keep, false, false, 0},
      {"the same again", 512, true, -1, keep, false, false, 0},
      {"host buffers", 512, false, -1, keep, false, false, 0},
      {"the longest slice, a new Freq", kFrames, true, -1, 0.9f, false, false, 0},
      {"the longest slice into host buffers", kFrames, false, -1, 0.2f, false, false, 0},
      {"one frame", 1, true, -1, 0.3f, false, false, 0},
      {"no frames", 0, false, -1, 0.31f, false, false, 0},
      {"scheduled events", 512, true, -1, keep, true, false, 0},
      {"scheduled events into host buffers", 700, false, -1, keep, true, false, 0},
      {"bypassed", 256, true, 1, keep, false, false, 0},
      {"bypassed into host buffers, with events", 256, false, -1, 0.6f, true, false, 0},
      {"bypass off again", 256, true, 0, keep, false, false, 0},
      {"bypass off, host buffers", 256, false, -1, keep, true, false, 0},
      {"silent input", 300, true, -1, keep, false, true, 0},
      {"silent input into host buffers", 300, false, -1, keep, false, true, 0},
      {"a NaN sample", 256, true, -1, 0.35f, false, false, std::numeric_limits<float>::quiet_NaN()},
      {"the render after it", 256, false, -1, keep, false, false, 0},
      {"Freq out of range", 300, true, -1, 4.0f, false, false, 0},
      {"back in range", 300, false, -1, 0.5f, false, false, 0},
  };

  au_test::Unit unit;
  auto source = std::make_unique<Source>();
  for (UInt32 i = 0; i < kFrames; ++i) {
    source->samples[0][i] = 0.8f * std::sin(0.01f * static_cast<float>(i));
    source->samples[1][i] = (i / 50) % 2 ? 0.5f : -0.5f;
  }
  const AURenderCallbackStruct callback{&Source::Render, source.get()};
  ASSERT_EQ(noErr, unit.Set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, callback));
  ASSERT_EQ(noErr, AudioUnitInitialize(unit));
  auto out = std::make_unique<Output>();
  const AudioTimeStamp stamp{0.0, 0, 1.0, 0, {}, kAudioTimeStampSampleTimeValid, 0};
  const AudioUnitParameterEvent events[] = {Immediate(1, 100, 0.8f), Ramp(0, 300, 200, 0.2f, 0.7f),
                                            Ramp(2, -10, 100, 0.9f, 0.5f), Immediate(0, 5000, 0.4f)};

  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.bypass >= 0) {
      const UInt32 on = static_cast<UInt32>(s.bypass);
      ASSERT_EQ(noErr, unit.Set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, on));
    }
    source->silent = s.silent;
    source->samples[0][0] = s.poison != 0 ? s.poison : 0.1f;
    out->Prepare(s.inPlace, s.frames);
    OSStatus scheduled = noErr, rendered = noErr;
    AudioUnitRenderActionFlags flags = 0;
    const Calls calls = callsDuring([&] {
      if (!std::isnan(s.freq)) AudioUnitSetParameter(unit, 0, kAudioUnitScope_Global, 0, s.freq, 0);
      if (s.events) scheduled = AudioUnitScheduleParameters(unit, events, 4);
      rendered = AudioUnitRender(unit, &flags, &stamp, 0, s.frames, out->list);
    });
    ASSERT_EQ(noErr, scheduled);
    ASSERT_EQ(noErr, rendered);
    EXPECT_EQ(0, calls.total()) << calls.describe();
  }
}

}  // namespace
