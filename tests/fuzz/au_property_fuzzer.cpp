// Any sequence of host calls on one Audio Unit: property writes with any
// property id, scope, element and size, from a buffer of exactly that size
// the input fills; property reads and infos with any room; parameter
// writes with any float, scheduled events of any bytes, initialise,
// uninitialise, reset, and renders of any frame count with any number of
// buffers, lent or not. A unit that answers a read says it wrote no more
// than the room it had; a render that succeeds leaves every channel's
// frames readable, finite while the parameters are in their published
// ranges.
//
// What the input cannot choose is what would be the host's own fault:
// callback and connection records point at a real callback or unit, or are
// null; and channel counts and slice lengths stay small enough to allocate
// (the unit answers a failed allocation with kAudio_MemFullError, which a
// fuzzer's allocation limit cannot show).
#include <cstdint>
#include <cstring>
#include <vector>

#include "au_fuzz_unit.h"
#include "fuzz_input.h"

namespace {

constexpr UInt32 kMaxChannels = 8;
constexpr UInt32 kMaxFrames = 8192;

AudioUnitPropertyID PropertyFrom(FuzzInput& in) {
  static constexpr AudioUnitPropertyID kKnown[] = {0, 1, 2, 3, 4, 8, 11, 12, 13, 14, 16, 20, 21, 23, 29};
  const std::uint8_t b = in.u8();
  if (b < 0xF0) return kKnown[b % (sizeof kKnown / sizeof kKnown[0])];
  return b < 0xF8 ? b - 0xF0 + 30 : in.u32();
}

AudioUnitScope ScopeFrom(FuzzInput& in) {
  const std::uint8_t b = in.u8();
  return b < 0xF8 ? b % 4 : in.u32();
}

AudioUnitElement ElementFrom(FuzzInput& in) {
  const std::uint8_t b = in.u8();
  return b < 0xF8 ? b % 3 : in.u32();
}

UInt32 SizeFrom(FuzzInput& in) {
  static constexpr UInt32 kSizes[] = {0, 1, 4, 8, 16, 24, 40, 104};
  const std::uint8_t b = in.u8();
  return b < 0x80 ? kSizes[b % 8] : in.u16() % 2048;
}

struct Session {
  au_fuzz::Unit unit;
  au_fuzz::Unit source;  // a unit a connection may name
  UInt32 channels = 2;   // the output element's, as last set
  bool scheduledOutOfRange = false;  // an event for the next render sets a value outside [0, 1]
};

void SetPropertyOnce(Session& s, FuzzInput& in) {
  const AudioUnitPropertyID id = PropertyFrom(in);
  const AudioUnitScope scope = ScopeFrom(in);
  const AudioUnitElement element = ElementFrom(in);
  const UInt32 size = SizeFrom(in);
  std::vector<std::uint8_t> bytes = in.bytes(size);
  bytes.resize(size);
  const std::uint8_t pick = in.u8();
  if (id == kAudioUnitProperty_SetRenderCallback && size >= sizeof(AURenderCallbackStruct)) {
    const AURenderCallbackStruct callback{pick & 1 ? &au_fuzz::SignalInput : nullptr, nullptr};
    std::memcpy(bytes.data(), &callback, sizeof callback);
  }
  if (id == kAudioUnitProperty_MakeConnection && size >= sizeof(AudioUnitConnection)) {
    const AudioUnit units[] = {nullptr, s.unit, s.source};
    AudioUnitConnection connection;
    std::memcpy(&connection, bytes.data(), sizeof connection);
    connection.sourceAudioUnit = units[pick % 3];
    std::memcpy(bytes.data(), &connection, sizeof connection);
  }
  if (id == kAudioUnitProperty_StreamFormat && size >= sizeof(AudioStreamBasicDescription)) {
    AudioStreamBasicDescription format;
    std::memcpy(&format, bytes.data(), sizeof format);
    format.mChannelsPerFrame %= kMaxChannels + 1;
    std::memcpy(bytes.data(), &format, sizeof format);
  }
  if (id == kAudioUnitProperty_MaximumFramesPerSlice && size >= sizeof(UInt32)) {
    UInt32 frames;
    std::memcpy(&frames, bytes.data(), sizeof frames);
    frames %= kMaxFrames + 1;
    std::memcpy(bytes.data(), &frames, sizeof frames);
  }
  std::vector<std::uint8_t> exact(bytes);  // its own allocation, exactly size long
  const std::uint8_t one = 0;
  const void* data = pick & 0x80 ? nullptr : exact.empty() ? &one : exact.data();
  AudioUnitSetProperty(s.unit, id, scope, element, data, size);

  AudioStreamBasicDescription format{};
  UInt32 formatSize = sizeof format;
  if (AudioUnitGetProperty(s.unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &format,
                           &formatSize) == noErr) {
    s.channels = format.mChannelsPerFrame;
  }
}

void GetPropertyOnce(Session& s, FuzzInput& in) {
  const AudioUnitPropertyID id = PropertyFrom(in);
  const AudioUnitScope scope = ScopeFrom(in);
  const AudioUnitElement element = ElementFrom(in);
  const std::uint8_t how = in.u8();
  if (how & 1) {
    UInt32 size = 0;
    Boolean writable = 0;
    AudioUnitGetPropertyInfo(s.unit, id, scope, element, how & 2 ? &size : nullptr, how & 4 ? &writable : nullptr);
    return;
  }
  UInt32 room = how & 2 ? SizeFrom(in) : in.u16() % 4096;
  std::vector<std::uint8_t> buffer(room ? room : 1, 0xA5);
  const UInt32 given = room;
  if (AudioUnitGetProperty(s.unit, id, scope, element, buffer.data(), &room) == noErr) {
    FUZZ_CHECK(room <= given);
  }
}

void RenderOnce(Session& s, FuzzInput& in) {
  const std::uint8_t how = in.u8();
  const UInt32 frames = how & 0x80 ? in.u16() % (kMaxFrames + 2) : in.u8() * 4u;
  const bool inPlace = (how & 1) != 0;
  if (how & 2) {  // a list that does not match the unit
    const UInt32 buffers = in.u8() % (kMaxChannels + 1);
    au_fuzz::BufferList list(buffers);
    std::vector<std::vector<float>> host(buffers);
    for (UInt32 i = 0; i < buffers; ++i) {
      const UInt32 length = in.u8() & 1 ? frames : in.u16() % (frames + 1);
      host[i].resize(length ? length : 1);
      list.list()->mBuffers[i] = {in.u8() % 3u, length * 4u, inPlace ? nullptr : host[i].data()};
    }
    AudioUnitRenderActionFlags flags = in.u8() & 1 ? kAudioUnitRenderAction_OutputIsSilence : 0;
    const AudioTimeStamp stamp{};
    if (AudioUnitRender(s.unit, &flags, &stamp, in.u8() % 2, frames, list.list()) == noErr) {
      s.scheduledOutOfRange = false;
      for (UInt32 b = 0; b < buffers; ++b) {
        const auto* samples = static_cast<const volatile float*>(list.list()->mBuffers[b].mData);
        for (UInt32 i = 0; i < frames; ++i) (void)samples[i];
      }
    }
    return;
  }
  const bool inRange = s.unit.ParametersInRange() && !s.scheduledOutOfRange;
  bool finite = true;
  if (au_fuzz::Render(s.unit, s.channels, frames, inPlace, finite) != noErr) return;
  s.scheduledOutOfRange = false;
  if (inRange) FUZZ_CHECK(finite);
}

void ParameterOnce(Session& s, FuzzInput& in) {
  const std::uint8_t b = in.u8();
  const AudioUnitParameterID id = b < 0xF0 ? b % 5 : in.u32();
  const AudioUnitScope scope = in.u8() < 0xE0 ? kAudioUnitScope_Global : ScopeFrom(in);
  const float value = in.u8() & 1 ? in.floatBits() : (in.u8() % 11) / 10.0f;
  AudioUnitSetParameter(s.unit, id, scope, ElementFrom(in) % 2, value, in.u32());
  float read = 0.0f;
  AudioUnitGetParameter(s.unit, id, scope, 0, in.u8() & 1 ? &read : nullptr);
}

void ScheduleOnce(Session& s, FuzzInput& in) {
  const UInt32 count = in.u8() % 5;
  std::vector<AudioUnitParameterEvent> events(count ? count : 1);
  for (UInt32 i = 0; i < count; ++i) {
    const std::vector<std::uint8_t> raw = in.bytes(sizeof(AudioUnitParameterEvent));
    if (!raw.empty()) std::memcpy(&events[i], raw.data(), raw.size());
    if (in.u8() & 1) {  // mostly events the unit can take, at any offset and value
      events[i].scope = kAudioUnitScope_Global;
      events[i].element = 0;
      events[i].parameter %= 3;
      events[i].eventType = 1 + (events[i].eventType & 1);
    }
  }
  if (AudioUnitScheduleParameters(s.unit, in.u8() < 0x10 ? nullptr : events.data(), count) != noErr) return;
  for (UInt32 i = 0; i < count; ++i) {
    const AudioUnitParameterEvent& e = events[i];
    const float value = e.eventType == kParameterEvent_Ramped ? e.eventValues.ramp.startValue
                                                               : e.eventValues.immediate.value;
    if (!(value >= 0.0f && value <= 1.0f)) s.scheduledOutOfRange = true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  Session s;
  if (s.source.ConnectSignal() != noErr || AudioUnitInitialize(s.source) != noErr) std::abort();
  if (!(in.u8() & 1)) s.unit.ConnectSignal();
  for (int calls = 0; calls < 256 && !in.empty(); ++calls) {
    switch (in.u8() % 10) {
      case 0:
      case 1:
      case 2: SetPropertyOnce(s, in); break;
      case 3: GetPropertyOnce(s, in); break;
      case 4: AudioUnitInitialize(s.unit); break;
      case 5: AudioUnitUninitialize(s.unit); break;
      case 6: AudioUnitReset(s.unit, ScopeFrom(in), ElementFrom(in)); break;
      case 7: RenderOnce(s, in); break;
      case 8: ParameterOnce(s, in); break;
      default: ScheduleOnce(s, in); break;
    }
  }
  return 0;
}
