// A host thread writes parameters, schedules parameter events, saves and
// restores the class info and toggles bypass while the render thread
// renders. In the ThreadSanitizer build this must report no race;
// everywhere the output must stay finite, as every value written is valid.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "au_host.h"

namespace au_test {
namespace {

// Runs a host thread against a render loop on the test's own thread, both using one unit, to
// expose races and non-finite output. The unit is connected and initialised, and its first state
// saved, before the second thread starts. An atomic flag is the only thing the two loops share
// besides the unit, and it ends the host loop once 2000 slices are rendered.
constexpr UInt32 kFrames = 256;

// Keeps no state between calls, so it needs no locking; each buffer's wave is shifted by one
// sample.
OSStatus Sine(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
              AudioBufferList* ioData) {
  for (UInt32 b = 0; b < ioData->mNumberBuffers; ++b) {
    auto* samples = static_cast<float*>(ioData->mBuffers[b].mData);
    for (UInt32 i = 0; i < frames; ++i) samples[i] = 0.8f * std::sin(0.05f * static_cast<float>(i + b));
  }
  return noErr;
}

TEST(KaltroConcurrency, HostThreadWritesWhileTheRenderThreadRenders) {
  Unit unit;
  const AURenderCallbackStruct callback{&Sine, nullptr};
  ASSERT_EQ(noErr, unit.Set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, callback));
  ASSERT_EQ(noErr, AudioUnitInitialize(unit));
  const std::string saved = unit.SaveState();
  std::atomic<bool> done{false};

  std::thread host([&] {
    for (int i = 0; !done.load(); ++i) {
      const float value = static_cast<float>(i % 100) / 100.0f;
      AudioUnitSetParameter(unit, static_cast<AudioUnitParameterID>(i % 3), kAudioUnitScope_Global, 0, value, 0);
      AudioUnitParameterEvent event{};
      event.parameter = static_cast<AudioUnitParameterID>((i + 1) % 3);
      event.eventType = kParameterEvent_Immediate;
      // The offset runs from 0 to 255 and so stays inside the slice. The value mirrors the direct
      // write, from 1.0 down to 0.01, and goes to a different parameter.
      event.eventValues.immediate = {static_cast<UInt32>(i % kFrames), 1.0f - value};
      AudioUnitScheduleParameters(unit, &event, 1);
      if (i % 8 == 0) {
        const std::string state = unit.SaveState();
        // Only multiples of 8 get here, so this alternates: 8 restores the state just saved, 16
        // the initial one.
        unit.RestoreState(i % 16 ? state : saved);
      }
      if (i % 32 == 0) {
        // Turns bypass off at 0, on at 32 and off again at 64.
        const UInt32 bypass = (i / 32) % 2;
        unit.Set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, bypass);
      }
      std::this_thread::yield();
    }
  });

  Channels out(2, std::vector<float>(kFrames));
  bool finite = true;
  for (int call = 0; call < 2000; ++call) {
    AudioUnitRenderActionFlags flags = 0;
    const OSStatus result = call % 2 ? RenderInPlace(unit, kFrames, out, flags) : RenderInto(unit, kFrames, out, flags);
    ASSERT_EQ(noErr, result);
    for (const auto& channel : out) {
      for (float sample : channel) finite = finite && std::isfinite(sample);
    }
  }
  // Must come before the join, as the host loop ends only when it sees the flag.
  done = true;
  host.join();
  EXPECT_TRUE(finite);
}

}  // namespace
}  // namespace au_test
