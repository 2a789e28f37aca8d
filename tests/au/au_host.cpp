/*
 * Plays the host for the tests: it loads the bundle once, opens units through the first registered
 * component and wraps the C calls for parameters, state and rendering. A test connects an
 * InputSignal to a Unit and calls one of the two render functions; the unit then pulls its input
 * through InputSignal::Render, which moves position on with each pull. Parameter and SaveState
 * throw when a call fails, while the setters and render functions return the status so that tests
 * can check refusals.
 */
#include "au_host.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "host_float_environment.h"

namespace au_test {

const auhost::ComponentBundle& Bundle() {
  // A function-local static is loaded on first use, and its initialisation is thread-safe, so
  // tests may open units from several threads.
  static const auhost::ComponentBundle bundle(KALTRO_AU_BUNDLE);
  return bundle;
}

const auhost::AudioComponentRegistration& Component() { return Bundle().Components().at(0); }

float Unit::Parameter(AudioUnitParameterID id) const {
  float value = -1.0f;
  if (AudioUnitGetParameter(mUnit, id, kAudioUnitScope_Global, 0, &value) != noErr) {
    throw std::runtime_error("no parameter " + std::to_string(id));
  }
  return value;
}

OSStatus Unit::SetParameter(AudioUnitParameterID id, float value) {
  return AudioUnitSetParameter(mUnit, id, kAudioUnitScope_Global, 0, value, 0);
}

std::string Unit::SaveState() const {
  UInt32 size = 0;
  // Asks for the size first, so the buffer can be made to fit before the read.
  if (AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &size, nullptr) !=
      noErr) {
    throw std::runtime_error("no class info");
  }
  std::string bytes(size, '\0');
  if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, bytes.data(), &size) !=
      noErr) {
    throw std::runtime_error("class info not readable");
  }
  // The read updates size to what it wrote, so the string holds no padding.
  bytes.resize(size);
  return bytes;
}

OSStatus Unit::RestoreState(const std::string& bytes) {
  return AudioUnitSetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, bytes.data(),
                              static_cast<UInt32>(bytes.size()));
}

OSStatus InputSignal::Render(void* refCon, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp*,
                             UInt32, UInt32 frames, AudioBufferList* ioData) {
  auto& self = *static_cast<InputSignal*>(refCon);
  ++self.calls;
  self.modesSeen = kaltro_test::flushModes();
  for (UInt32 i = 0; i < ioData->mNumberBuffers; ++i) {
    // Each channel must hold at least position + frames samples; at() throws if the unit asks for
    // more buffers than there are channels.
    std::memcpy(ioData->mBuffers[i].mData, self.channels.at(i).data() + self.position, frames * sizeof(float));
  }
  self.position += frames;
  // The samples are copied even when flagged, so flag and content can disagree on purpose.
  if (self.flagSilent) *ioActionFlags |= kAudioUnitRenderAction_OutputIsSilence;
  return noErr;
}

OSStatus InputSignal::ConnectTo(Unit& unit) {
  // The unit is given the address of this object, which must therefore stay in place for as long
  // as the unit may render.
  const AURenderCallbackStruct callback{&InputSignal::Render, this};
  return unit.Set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, callback);
}

namespace {

// An AudioBufferList with room for n buffers.
struct BufferList {
  // The extra element makes room for the list's header. With n = 2 and 16-byte buffers, 48 bytes
  // are allocated and the list uses 40. storage must be declared before list, which is initialised
  // from it.
  explicit BufferList(std::size_t n)
      : storage(new AudioBuffer[n + 1]()), list(reinterpret_cast<AudioBufferList*>(storage.get())) {
    list->mNumberBuffers = static_cast<UInt32>(n);
  }
  std::unique_ptr<AudioBuffer[]> storage;
  AudioBufferList* list;
};

const AudioTimeStamp kTimeStamp{0.0, 0, 1.0, 0, {}, kAudioTimeStampSampleTimeValid, 0};

}  // namespace

OSStatus RenderInPlace(Unit& unit, UInt32 frames, Channels& out, AudioUnitRenderActionFlags& flags) {
  BufferList buffers(out.size());
  // A null mData asks the unit to supply its own memory and put the pointer here.
  for (std::size_t i = 0; i < out.size(); ++i) buffers.list->mBuffers[i] = AudioBuffer{1, 0, nullptr};
  const OSStatus result = AudioUnitRender(unit, &flags, &kTimeStamp, 0, frames, buffers.list);
  if (result != noErr) return result;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto* data = static_cast<const float*>(buffers.list->mBuffers[i].mData);
    // Copied out because the memory is the unit's; on an error out keeps its old content.
    out[i].assign(data, data + frames);
  }
  return noErr;
}

OSStatus RenderInto(Unit& unit, UInt32 frames, Channels& out, AudioUnitRenderActionFlags& flags) {
  BufferList buffers(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    buffers.list->mBuffers[i] = AudioBuffer{1, static_cast<UInt32>(out[i].size() * sizeof(float)), out[i].data()};
  }
  return AudioUnitRender(unit, &flags, &kTimeStamp, 0, frames, buffers.list);
}

Channels TestSignal(UInt32 channels, UInt32 frames) {
  Channels signal(channels, std::vector<float>(frames));
  // One generator runs on through all channels, so their noise differs while each run gives the
  // same signal.
  std::uint32_t noise = 0x9E3779B9u;
  for (UInt32 c = 0; c < channels; ++c) {
    for (UInt32 i = 0; i < frames; ++i) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      // Sections last 300 frames and are shifted by channel: channel 0 goes noise, silence, steps,
      // while channel 1 starts with silence. Section 1 is never written and keeps its initial
      // zeros.
      const UInt32 section = (i / 300 + c) % 3;
      if (section == 0) signal[c][i] = static_cast<float>(static_cast<std::int32_t>(noise)) * 0x1p-31f;
      if (section == 2) signal[c][i] = (i / 17) % 2 ? 0.75f : -0.75f;
    }
  }
  return signal;
}

}  // namespace au_test
