// The render path around the kernels, through the built bundle: slices at
// scheduled parameter events, bypass, silence, the processor's denormal
// modes, and the limits of a render call.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "host_float_environment.h"
#include "rig.h"

namespace au_test {
namespace {

// Value-initialising the event zeroes the fields not set here, so it addresses element 0. The
// refusal test relies on this when it spoils one field at a time.
AudioUnitParameterEvent Immediate(AudioUnitParameterID id, UInt32 offset, float value) {
  AudioUnitParameterEvent e{};
  e.scope = kAudioUnitScope_Global;
  e.parameter = id;
  e.eventType = kParameterEvent_Immediate;
  e.eventValues.immediate.bufferOffset = offset;
  e.eventValues.immediate.value = value;
  return e;
}

// The offset is signed, unlike an immediate event's: a ramp may have begun before the call, as
// with -64 in the split test, where 64 of its 256 frames have already passed at frame 0.
AudioUnitParameterEvent Ramp(AudioUnitParameterID id, SInt32 offset, UInt32 duration, float from, float to) {
  AudioUnitParameterEvent e{};
  e.scope = kAudioUnitScope_Global;
  e.parameter = id;
  e.eventType = kParameterEvent_Ramped;
  e.eventValues.ramp = {offset, duration, from, to};
  return e;
}

// The reference runs once per expected slice. A slice's length sets how fast the coefficients
// glide, so a cut in the wrong place changes the bits even when the parameter values are right.
TEST(KaltroRender, SplitsACallIntoSlicesAtScheduledEvents) {
  const Params p0;
  const Params freq8{0.8f, 0.5f, 1.0f};
  const Params freq3{0.3f, 0.5f, 1.0f};
  const Params freq8reso9{0.8f, 0.9f, 1.0f};
  struct Case {
    const char* what;
    std::vector<AudioUnitParameterEvent> events;
    // The lengths must add up to 512. In the out-of-order case the offsets 300, 100, 100 cut at
    // 100 and 300, giving 100, 200 and 212 frames; of the two changes at 100 the later in the
    // array, 0.8, wins.
    std::vector<std::pair<UInt32, Params>> slices;  // of the 512-frame call
    // What parameter 0 reads once the call is over. A ramp from 0.3 to 0.9 leaves 0.3.
    float freqAfter;
  } cases[] = {
      {"one change at 128: Process of 128 and 384", {Immediate(0, 128, 0.8f)}, {{128, p0}, {384, freq8}}, 0.8f},
      {"a ramp holds its start value", {Ramp(0, 128, 256, 0.3f, 0.9f)}, {{128, p0}, {384, freq3}}, 0.3f},
      {"a ramp begun earlier starts the call", {Ramp(0, -64, 256, 0.3f, 0.9f)}, {{512, freq3}}, 0.3f},
      {"at offset 0: one slice", {Immediate(0, 0, 0.8f)}, {{512, freq8}}, 0.8f},
      {"out of order, two at one offset",
       {Immediate(1, 300, 0.9f), Immediate(0, 100, 0.3f), Immediate(0, 100, 0.8f)},
       {{100, p0}, {200, freq8}, {212, freq8reso9}}, 0.8f},
      {"past the end: in force from the next call", {Immediate(0, 512, 0.8f)}, {{512, p0}}, 0.8f},
  };
  for (const Case& c : cases) {
    Rig rig(2, 48000.0, 31);
    ASSERT_EQ(noErr, AudioUnitScheduleParameters(rig.unit, c.events.data(), static_cast<UInt32>(c.events.size())))
        << c.what;
    // Expected takes an initializer_list, which cannot be filled from a vector at run time, so it
    // is called slice by slice and the parts are joined. Its state and position carry over between
    // calls.
    Channels expected(2);
    for (const auto& [frames, p] : c.slices) {
      const Channels part = rig.Expected({{frames, p}});
      for (int ch = 0; ch < 2; ++ch) expected[ch].insert(expected[ch].end(), part[ch].begin(), part[ch].end());
    }
    ExpectSameBits(expected, rig.Render(512), c.what);
    EXPECT_EQ(c.freqAfter, rig.unit.Parameter(0)) << c.what;
    // The events were for that call only.
    const Params now{c.freqAfter, rig.unit.Parameter(1), 1.0f};
    // For the event at offset 512 this is the first call to use 0.8, since the call before covers
    // offsets 0 to 511.
    ExpectSameBits(rig.Expected({{64, now}}), rig.Render(64), c.what);
  }
}

// Each case differs in a single field from an event for parameter 0 at offset 0, so the result
// code can be put down to that field.
TEST(KaltroRender, RefusesEventsItCannotApply) {
  Unit unit;
  struct Case {
    AudioUnitParameterEvent event;
    OSStatus result;
  } cases[] = {
      {Immediate(3, 0, 0.1f), kAudioUnitErr_InvalidParameter},
      {[] { auto e = Immediate(0, 0, 0.1f); e.scope = kAudioUnitScope_Input; return e; }(), kAudioUnitErr_InvalidParameter},
      {[] { auto e = Immediate(0, 0, 0.1f); e.element = 1; return e; }(), kAudioUnitErr_InvalidElement},
      {[] { auto e = Immediate(0, 0, 0.1f); e.eventType = 7; return e; }(), kAudio_ParamError},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, AudioUnitScheduleParameters(unit, &c.event, 1));
  // Every entry is well formed, so it is the number of them that is refused, with a code of its
  // own.
  std::vector<AudioUnitParameterEvent> many(10000, Immediate(0, 0, 0.1f));
  EXPECT_EQ(kAudioUnitErr_CannotDoInCurrentContext,
            AudioUnitScheduleParameters(unit, many.data(), static_cast<UInt32>(many.size())));
}

// A bypassed call still consumes input, so the test keeps three things in step: the unit, the
// input position and the reference.
TEST(KaltroRender, BypassPassesInputThroughAndResetsOnTheWayBack) {
  for (bool inPlace : {true, false}) {
    Rig rig(2, 44100.0, 8);
    const UInt32 on = 1, off = 0;
    ExpectSameBits(rig.Expected({{100, Params{}}}), rig.Render(100), "before");
    ASSERT_EQ(noErr, rig.unit.Set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, on));
    Channels out(2, std::vector<float>(300, -1.0f));
    AudioUnitRenderActionFlags flags = 0;
    ASSERT_EQ(noErr, inPlace ? RenderInPlace(rig.unit, 300, out, flags) : RenderInto(rig.unit, 300, out, flags));
    for (int ch = 0; ch < 2; ++ch) {
      const Channels input = rig.input.channels;
      // The first render took frames 0 to 99, so the bypassed call must return frames 100 to 399.
      EXPECT_EQ(0, std::memcmp(input[ch].data() + 100, out[ch].data(), 300 * sizeof(float))) << "channel " << ch;
    }
    // Moves the reference from frame 100 to 400 without running it. Otherwise the last comparison
    // would use input the unit has already passed.
    rig.SkipExpected(300);
    ASSERT_EQ(noErr, rig.unit.Set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, off));
    // This must come before the srand below: it seeds the generator itself and draws from it, and
    // the kernels need the same sequence from its start.
    rig.ReseedReference(808);
    std::srand(808);  // the kernels reset at the next render
    ExpectSameBits(rig.Expected({{100, Params{}}}), rig.Render(100), inPlace ? "after, in place" : "after");
  }
}

TEST(KaltroRender, SilentInputStillRunsTheKernelsThenIsPassedOnAsSilence) {
  for (bool inPlace : {true, false}) {
    Rig rig(2, 48000.0, 17);
    ExpectSameBits(rig.Expected({{200, Params{}}}), rig.Render(200), "before");
    // Silence the host flags: zeros, marked so.
    for (auto& ch : rig.input.channels) std::fill(ch.begin() + 200, ch.begin() + 456, 0.0f);
    rig.input.flagSilent = true;
    // Filled with -1 so that the zeros expected in separate buffers must have been written by the
    // render.
    Channels out(2, std::vector<float>(256, -1.0f));
    AudioUnitRenderActionFlags flags = 0;
    ASSERT_EQ(noErr, inPlace ? RenderInPlace(rig.unit, 256, out, flags) : RenderInto(rig.unit, 256, out, flags));
    EXPECT_NE(0u, flags & kAudioUnitRenderAction_OutputIsSilence);
    // Needed in both modes, though compared in one: it also takes the reference's state and
    // position through the 256 silent frames, ready for the render after them.
    const Channels ringing = rig.Expected({{256, Params{}}});
    if (inPlace) {
      ExpectSameBits(ringing, out, "in place: marked, as the kernels left it");
    } else {
      ExpectSameBits(Channels(2, std::vector<float>(256, 0.0f)), out, "separate buffers: zeroed");
    }
    rig.input.flagSilent = false;
    AudioUnitRenderActionFlags after = 0;
    ExpectSameBits(rig.Expected({{128, Params{}}}), rig.Render(128, &after), "the kernels ran through the silence");
    EXPECT_EQ(0u, after & kAudioUnitRenderAction_OutputIsSilence);
  }
}

TEST(KaltroRender, FlushesDenormalsToZeroDuringARenderOnly) {
  // Kept so that the test thread gets its own modes back after each round.
  const unsigned saved = kaltro_test::flushModes();
  // The host thread's flush modes: on x86 flush-to-zero and
  // denormals-are-zero, alone or together; AArch64 has one.
  for (const unsigned modes : kaltro_test::kHostFlushModes) {
    Rig rig(1, 44100.0, 3);
    // Set once the rig is built, so that only the render runs under these modes.
    kaltro_test::setFlushModes(modes);
    rig.Render(64);
    const unsigned after = kaltro_test::flushModes();
    // Restored before the expectations, so a failing one is reported under the thread's usual
    // modes.
    kaltro_test::setFlushModes(saved);
    // The input notes the modes when it is pulled, which happens inside the render; that is how
    // the test sees them there.
    EXPECT_EQ(kaltro_test::kFlushModes, rig.input.modesSeen) << "during, from " << modes;
    EXPECT_EQ(modes, after) << "after, from " << modes;
  }
}

// The kernels compute the same bits on a host thread whose x87 unit runs at
// 53-bit precision, and give that environment back.
TEST(KaltroRender, SameBitsOnAHostAudioThread) {
  // Each constructor seeds the generator with 5 just before initialising its unit, so both units
  // draw the same noise seeds.
  Rig normal(2, 48000.0, 5), hosted(2, 48000.0, 5);
  // By the formulas in reference_channel.h the gain ends at 1e-39 / sqrt(0.04) = 5e-39, below the
  // smallest normal float of about 1.18e-38. It glides there from the first call's 2.0 and arrives
  // on the last frame.
  const Params quiet{0.6f, 0.8f, 1e-39f};  // subnormal outputs take the 80-bit dither
  // Braced initialisers are evaluated left to right, so the default call runs before the quiet
  // one, the same order as on the host thread.
  const Channels expected[] = {normal.Render(512), (normal.SetParams(quiet), normal.Render(512))};
  Channels got[2];
  kaltro_test::FloatEnvironment after{};
  // The floating-point environment belongs to a thread, so it is set and read back inside this
  // one; got and after may be read once it is joined.
  std::thread host([&] {
    kaltro_test::setFloatEnvironment(kaltro_test::kHostAudioThread);
    got[0] = hosted.Render(512);
    hosted.SetParams(quiet);
    got[1] = hosted.Render(512);
    after = kaltro_test::currentFloatEnvironment();
  });
  host.join();
  for (int call = 0; call < 2; ++call) ExpectSameBits(expected[call], got[call], call ? "quiet" : "default");
  EXPECT_TRUE(after == kaltro_test::kHostAudioThread);
}

TEST(KaltroRender, RefusesCallsItCannotRender) {
  Rig rig(2, 44100.0, 21);
  UInt32 maxFrames = 0;
  ASSERT_EQ(noErr, rig.unit.Get(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, maxFrames));
  // This test reads maxFrames + 5 frames of input in all, which must fit in the 8192 the rig asks
  // for, as Expected checks no bounds.
  ExpectSameBits(rig.Expected({{maxFrames, Params{}}}), rig.Render(maxFrames), "the maximum");

  // More than the maximum: refused, and nothing is pulled, processed or written.
  Channels out(2, std::vector<float>(maxFrames + 1, -1.0f));
  AudioUnitRenderActionFlags flags = 0;
  const int calls = rig.input.calls;
  EXPECT_EQ(kAudioUnitErr_TooManyFramesToProcess, RenderInto(rig.unit, maxFrames + 1, out, flags));
  EXPECT_EQ(calls, rig.input.calls);
  EXPECT_EQ(-1.0f, out[0][0]);
  EXPECT_EQ(kAudioUnitErr_Initialized,
            rig.unit.Set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, maxFrames + 1));

  // Host buffers too small or too few, or another bus: refused likewise.
  Channels small(2, std::vector<float>(10));
  EXPECT_EQ(kAudio_ParamError, RenderInto(rig.unit, 11, small, flags));
  Channels one(1, std::vector<float>(10));
  EXPECT_EQ(kAudio_ParamError, RenderInPlace(rig.unit, 10, one, flags));
  // Would differ if a refused call had consumed input or moved a kernel on.
  ExpectSameBits(rig.Expected({{5, Params{}}}), rig.Render(5), "still in step");

  Unit uninitialised;
  EXPECT_EQ(kAudioUnitErr_Uninitialized, RenderInPlace(uninitialised, 8, one, flags));
  Unit unconnected;
  ASSERT_EQ(noErr, unconnected.SetChannels(44100.0, 1, 1));
  ASSERT_EQ(noErr, AudioUnitInitialize(unconnected));
  // One buffer of 10 samples suits this single-channel unit and 8 frames, so the missing input is
  // what is refused.
  EXPECT_EQ(kAudioUnitErr_NoConnection, RenderInPlace(unconnected, 8, one, flags));
}

TEST(KaltroRender, PullsItsInputFromAConnectedUnit) {
  Rig upstream(2, 44100.0, 61);
  Unit downstream;
  ASSERT_EQ(noErr, downstream.SetChannels(44100.0, 2, 2));
  const AudioUnitConnection connection{upstream.unit, 0, 0};
  ASSERT_EQ(noErr, downstream.Set(kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, 0, connection));
  const AudioUnitConnection itself{downstream, 0, 0};
  EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
            downstream.Set(kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, 0, itself));
  // Comes after the upstream rig is built, because its constructor seeds and draws from the same
  // generator. The draws from here belong to the downstream kernels, and the loop below repeats
  // them.
  std::srand(62);
  ASSERT_EQ(noErr, AudioUnitInitialize(downstream));
  std::vector<reference::Channel> second(2);
  std::srand(62);
  for (auto& r : second) r.Seed();

  const Channels first = upstream.Expected({{333, Params{}}});
  Channels expected(2, std::vector<float>(333));
  for (int ch = 0; ch < 2; ++ch) {
    // The downstream unit's parameters are never set, so the reference gets the defaults: 0.5, 0.5
    // and 1.0.
    second[ch].Process(first[ch].data(), expected[ch].data(), 333, 0.5f, 0.5f, 1.0f, 44100.0);
  }
  Channels out(2);
  AudioUnitRenderActionFlags flags = 0;
  // Only the downstream unit is rendered; pulling its input is what makes the upstream one run.
  ASSERT_EQ(noErr, RenderInPlace(downstream, 333, out, flags));
  ExpectSameBits(expected, out, "two units in a chain");
}

}  // namespace
}  // namespace au_test
