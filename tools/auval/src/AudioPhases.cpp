// The phases with audio and state: channel formats, render sizes and
// rates, parameter extremes, and saving and restoring.
#include <vector>

#include "Validation.h"

namespace auval {
namespace {

UInt32 MaxFrames(const Instance& instance) {
  UInt32 frames = 0;
  ExpectNoError(instance.Get(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, frames),
                "maximum frames per slice");
  return frames;
}

}  // namespace

std::string FormatsPhase(const Context& context) {
  for (UInt32 channels : {1u, 2u, 6u}) {
    const std::string what = std::to_string(channels) + " channels";
    // A new instance for each channel count, since the formats have to be set before the unit is
    // initialised.
    Instance instance(context.component);
    ExpectNoError(instance.SetChannels(44100.0, channels, channels), what + ": setting the formats");
    ExpectNoError(instance.ConnectInput(), what + ": connecting input");
    ExpectNoError(AudioUnitInitialize(instance), what + ": initialising");
    instance.RenderFinite(256, what + ": rendering");
  }
  struct Refused {
    UInt32 inputs, outputs;
  } refused[] = {{1, 2}, {2, 1}, {0, 0}};
  for (const Refused& r : refused) {
    const std::string what = std::to_string(r.inputs) + " in, " + std::to_string(r.outputs) + " out";
    Instance instance(context.component);
    // A unit may refuse a pair at either of two points: while the formats are set, where any error
    // will do, or on initialising, when both sides are known. There only the format error is
    // accepted, so a failure for another reason is still reported.
    if (instance.SetChannels(44100.0, r.inputs, r.outputs) != noErr) continue;  // refused already
    ExpectResult(kAudioUnitErr_FormatNotSupported, AudioUnitInitialize(instance), what + ": initialising");
  }
  return "1, 2 and 6 channels; 1 to 2, 2 to 1 and 0 to 0 refused";
}

std::string RenderPhase(const Context& context) {
  for (Float64 rate : {22050.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
    const std::string at = std::to_string(static_cast<int>(rate)) + " Hz";
    Instance instance(context.component);
    ExpectNoError(instance.SetChannels(rate, 2, 2), at + ": setting the formats");
    ExpectNoError(instance.ConnectInput(), at + ": connecting input");
    ExpectNoError(AudioUnitInitialize(instance), at + ": initialising");
    // Read once the unit is initialised, because it sets both the largest size that must render
    // and the first that must not.
    const UInt32 maxFrames = MaxFrames(instance);
    // One instance renders all the sizes in turn without being initialised again, so the unit has
    // to cope with a block length that changes between calls.
    for (UInt32 frames : {1u, 7u, 333u, 512u, 1023u, maxFrames}) {
      instance.RenderFinite(frames, at + ", " + std::to_string(frames) + " frames");
    }
    NullBufferList buffers(2);
    AudioUnitRenderActionFlags flags = 0;
    const AudioTimeStamp time{};
    // The unit must be initialised by now, or the call would fail for that reason instead. A
    // maximum of 1024 gives a request for 1025 frames.
    ExpectResult(kAudioUnitErr_TooManyFramesToProcess,
                 AudioUnitRender(instance, &flags, &time, 0, maxFrames + 1, buffers.get()),
                 at + ", " + std::to_string(maxFrames + 1) + " frames");
  }
  return "1, 7, 333, 512, 1023 and the maximum frames at 22.05 to 192 kHz; one more than the maximum refused";
}

std::string ParameterSettingPhase(const Context& context) {
  Instance instance(context.component);
  ExpectNoError(instance.ConnectInput(), "connecting input");
  ExpectNoError(AudioUnitInitialize(instance), "initialising");
  const std::vector<AudioUnitParameterID> ids = instance.ParameterList();
  for (AudioUnitParameterID id : ids) {
    AudioUnitParameterInfo info{};
    UInt32 size = sizeof info;
    // For this property the element argument carries the parameter's id.
    ExpectNoError(AudioUnitGetProperty(instance, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info,
                                       &size),
                  "parameter info");
    // The default comes last, so each parameter is back at it before the next one is tried, and
    // the extremes are rendered one parameter at a time.
    for (AudioUnitParameterValue value : {info.minValue, info.maxValue, info.defaultValue}) {
      const std::string what = std::string(info.name) + " at " + Number(value);
      ExpectNoError(AudioUnitSetParameter(instance, id, kAudioUnitScope_Global, 0, value, 0), what);
      AudioUnitParameterValue got = 0.0f;
      ExpectNoError(AudioUnitGetParameter(instance, id, kAudioUnitScope_Global, 0, &got), what);
      // An exact comparison: the unit has to hand back the float it was given, neither clamped nor
      // rounded.
      Expect(got == value, what, Number(value), Number(got));
      instance.RenderFinite(512, what + ": rendering");
    }
  }
  return std::to_string(ids.size()) + " parameters at minimum, maximum and default";
}

std::string StatePhase(const Context& context) {
  // Never initialised, nor is the second instance: parameters and state have to work before a unit
  // is ready to render.
  Instance instance(context.component);
  const std::vector<AudioUnitParameterID> ids = instance.ParameterList();
  for (AudioUnitParameterID id : ids) {
    // Each id gets a value of its own, so mixed-up parameters show. Ids 0, 1 and 2 get 0.25, 0.375
    // and 0.5, which a float holds exactly, so the comparison after restoring can be exact as
    // well.
    ExpectNoError(AudioUnitSetParameter(instance, id, kAudioUnitScope_Global, 0, 0.25f + 0.125f * id, 0), "setting");
  }
  UInt32 size = 0;
  ExpectNoError(AudioUnitGetPropertyInfo(instance, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &size,
                                         nullptr),
                "class info size");
  std::vector<char> saved(size);
  // size goes in as the room in the buffer and may come back changed; the restore below passes on
  // what this call leaves in it.
  ExpectNoError(AudioUnitGetProperty(instance, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, saved.data(),
                                     &size),
                "saving");

  // A new instance has not seen the values set above, so they can reach it only through the saved
  // bytes.
  Instance other(context.component);
  ExpectNoError(AudioUnitSetProperty(other, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, saved.data(),
                                     size),
                "restoring into a new instance");
  for (AudioUnitParameterID id : ids) {
    AudioUnitParameterValue got = 0.0f;
    ExpectNoError(AudioUnitGetParameter(other, id, kAudioUnitScope_Global, 0, &got), "reading back");
    const float want = 0.25f + 0.125f * id;
    Expect(got == want, "parameter " + std::to_string(id) + " restored", Number(want), Number(got));
  }
  const char garbage[] = "not a saved state";
  // Tried after the values are read back, so that it cannot disturb them. The size includes the
  // terminator, 18 bytes in all.
  ExpectResult(kAudioUnitErr_InvalidPropertyValue,
               AudioUnitSetProperty(other, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, garbage,
                                    sizeof garbage),
               "restoring garbage");
  return std::to_string(size) + " bytes saved, restored into another instance; garbage refused";
}

}  // namespace auval
