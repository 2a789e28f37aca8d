// A Kaltro Audio Unit opened as a host opens it: an instance record with
// the bundle's registration and the unit's entry, every call through that
// entry, closed at the end. The unit's classes are compiled in with the
// fuzz build's instrumentation. Renders pull from a finite test signal.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "Kaltro.h"
#include "ausdk/AudioUnitCalls.h"
#include "ausdk/ComponentEntryPoint.h"
#include "kaltro/params.h"

namespace au_fuzz {

// As the bundle's Info.plist registers it: 'aufx', 'Kltr', 'Qlms'.
constexpr OSType kType = 0x61756678;
constexpr OSType kSubtype = 0x4B6C7472;
constexpr OSType kManufacturer = 0x516C6D73;

inline OSStatus Entry(const ComponentCall* call, AudioComponentInstance instance) {
  return ausdk::ComponentEntryPoint<Kaltro>::Dispatch(call, instance);
}

// Hands out a bounded, finite signal for any channel count and frame count
// the unit asks for.
inline OSStatus SignalInput(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
                            AudioBufferList* ioData) {
  for (UInt32 b = 0; b < ioData->mNumberBuffers; ++b) {
    auto* samples = static_cast<float*>(ioData->mBuffers[b].mData);
    if (samples == nullptr) continue;
    for (UInt32 i = 0; i < frames; ++i) samples[i] = (i / 37 + b) % 2 ? 0.9f : -0.7f;
  }
  return noErr;
}

class Unit {
 public:
  Unit() {
    record_.description = {kType, kSubtype, kManufacturer, 0, 0};
    record_.entry = &Entry;
    if (CallComponentOpen(&record_) != noErr) std::abort();
  }
  ~Unit() { CallComponentClose(&record_); }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  operator AudioUnit() { return &record_; }

  OSStatus ConnectSignal() {
    const AURenderCallbackStruct callback{&SignalInput, nullptr};
    return AudioUnitSetProperty(*this, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &callback,
                                sizeof callback);
  }

  // The class-info bytes as a host saves them.
  std::vector<std::uint8_t> SaveState() {
    UInt32 size = 0;
    if (AudioUnitGetPropertyInfo(*this, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &size, nullptr) !=
        noErr) {
      std::abort();
    }
    std::vector<std::uint8_t> bytes(size);
    if (AudioUnitGetProperty(*this, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, bytes.data(), &size) !=
        noErr) {
      std::abort();
    }
    bytes.resize(size);
    return bytes;
  }

  // A restore from bytes that are their own allocation of exactly that
  // length, so a read past them is caught.
  OSStatus RestoreState(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> exact(bytes);
    const std::uint8_t none = 0;
    return AudioUnitSetProperty(*this, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                exact.empty() ? &none : exact.data(), static_cast<UInt32>(exact.size()));
  }

  float Parameter(AudioUnitParameterID id) {
    float value = 0.0f;
    AudioUnitGetParameter(*this, id, kAudioUnitScope_Global, 0, &value);
    return value;
  }

  // Every parameter within the range the unit publishes for it.
  bool ParametersInRange() {
    for (int id = 0; id < kaltro::kNumParams; ++id) {
      const float v = Parameter(static_cast<AudioUnitParameterID>(id));
      if (!(v >= kaltro::kParamTable[id].minValue && v <= kaltro::kParamTable[id].maxValue)) return false;
    }
    return true;
  }

 private:
  ComponentInstanceRecord record_{};
};

// An AudioBufferList of n buffers in an allocation of exactly its length.
class BufferList {
 public:
  explicit BufferList(UInt32 n)
      : bytes_(offsetof(AudioBufferList, mBuffers) + sizeof(AudioBuffer) * n),
        storage_(static_cast<unsigned char*>(std::calloc(1, bytes_))) {
    list()->mNumberBuffers = n;
  }
  ~BufferList() { std::free(storage_); }
  BufferList(const BufferList&) = delete;
  BufferList& operator=(const BufferList&) = delete;
  AudioBufferList* list() { return reinterpret_cast<AudioBufferList*>(storage_); }

 private:
  std::size_t bytes_;
  unsigned char* storage_;
};

// One render of frames through the unit's own buffers (in place) or into
// host buffers of the length the call needs; on success every output
// sample is read, and the result says whether all were finite.
inline OSStatus Render(AudioUnit unit, UInt32 channels, UInt32 frames, bool inPlace, bool& finite) {
  BufferList buffers(channels);
  std::vector<std::vector<float>> host(channels, std::vector<float>(frames ? frames : 1));
  for (UInt32 i = 0; i < channels; ++i) {
    buffers.list()->mBuffers[i] = {1, inPlace ? 0 : frames * 4u, inPlace ? nullptr : host[i].data()};
  }
  AudioUnitRenderActionFlags flags = 0;
  const AudioTimeStamp stamp{0.0, 0, 1.0, 0, {}, kAudioTimeStampSampleTimeValid, 0};
  const OSStatus result = AudioUnitRender(unit, &flags, &stamp, 0, frames, buffers.list());
  finite = true;
  if (result != noErr) return result;
  for (UInt32 b = 0; b < channels; ++b) {
    const auto* samples = static_cast<const float*>(buffers.list()->mBuffers[b].mData);
    for (UInt32 i = 0; i < frames; ++i) finite = finite && std::isfinite(samples[i]);
  }
  return result;
}

}  // namespace au_fuzz

