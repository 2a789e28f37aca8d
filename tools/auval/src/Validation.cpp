/*
 * Gives the validation phases their checks, the text for their messages, and the multi-step calls
 * on an open unit. The checks end in Expect, whose PhaseFailure leaves the phase and is printed by
 * main as its FAIL line, after which the next phase runs. ConnectInput only registers the noise
 * source; its samples are made when the unit asks for input during RenderFinite's AudioUnitRender.
 */
#include "Validation.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace auval {

void Expect(bool condition, const std::string& what, const std::string& expected, const std::string& got) {
  if (!condition) throw PhaseFailure(what + ": expected " + expected + ", got " + got);
}

void ExpectNoError(OSStatus result, const std::string& what) {
  Expect(result == noErr, what, "no error", "error " + std::to_string(result));
}

void ExpectResult(OSStatus expected, OSStatus result, const std::string& what) {
  Expect(result == expected, what, "result " + std::to_string(expected), "result " + std::to_string(result));
}

std::string Hex(UInt32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string FourChars(OSType code) {
  std::string text;
  // The top byte comes first: 0x61756678 gives 'aufx', starting with 0x61, the a.
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
  return "'" + text + "'";
}

NullBufferList::NullBufferList(UInt32 channels) : mStorage(channels + 1) {
  get()->mNumberBuffers = channels;
  for (UInt32 i = 0; i < channels; ++i) get()->mBuffers[i] = AudioBuffer{1, 0, nullptr};
}

std::vector<AudioUnitParameterID> Instance::ParameterList() const {
  UInt32 size = 0;
  ExpectNoError(AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size,
                                         nullptr),
                "parameter list size");
  // The division below would drop a remainder unseen, so a size such as 10 fails here instead of
  // counting as two ids.
  Expect(size % sizeof(AudioUnitParameterID) == 0, "parameter list size", "a multiple of 4",
         std::to_string(size));
  std::vector<AudioUnitParameterID> ids(size / sizeof(AudioUnitParameterID));
  if (ids.empty()) return ids;
  ExpectNoError(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, ids.data(),
                                     &size),
                "parameter list");
  return ids;
}

namespace {

// Quiet noise from an xorshift generator, the same on every run.
OSStatus GeneratedInput(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
                        AudioBufferList* ioData) {
  UInt32& noise = *static_cast<UInt32*>(refCon);
  for (UInt32 b = 0; b < ioData->mNumberBuffers; ++b) {
    auto* samples = static_cast<Float32*>(ioData->mBuffers[b].mData);
    for (UInt32 i = 0; i < frames; ++i) {
      // Zero would stay zero through these three steps, but from a nonzero seed the state never
      // gets there. It carries on across buffers and calls, so channels get different noise.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      // Read as signed, the 32 bits span -2^31 to 2^31 - 1, and scaling by 2^-32 leaves -0.5 to
      // 0.5: 0x40000000 becomes 0.25.
      samples[i] = static_cast<Float32>(static_cast<SInt32>(noise)) * 0x1p-32f;
    }
  }
  return noErr;
}

}  // namespace

OSStatus Instance::ConnectInput() {
  // The unit is given the address of mNoise, so this object must stay where it is while the unit
  // can still render.
  const AURenderCallbackStruct callback{GeneratedInput, &mNoise};
  return Set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, callback);
}

void Instance::RenderFinite(UInt32 frames, const std::string& what) {
  AudioStreamBasicDescription format{};
  ExpectNoError(Get(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, format), what + ": output format");
  const UInt32 channels = format.mChannelsPerFrame;
  NullBufferList buffers(channels);
  AudioBufferList* list = buffers.get();
  AudioUnitRenderActionFlags flags = 0;
  const AudioTimeStamp time{0.0, 0, 1.0, 0, {}, kAudioTimeStampSampleTimeValid, 0};
  ExpectNoError(AudioUnitRender(mUnit, &flags, &time, 0, frames, list), what);
  for (UInt32 ch = 0; ch < channels; ++ch) {
    // Checked before the samples are read: 512 frames need at least 2048 bytes, and a null pointer
    // fails whatever size comes with it.
    Expect(list->mBuffers[ch].mData != nullptr && list->mBuffers[ch].mDataByteSize >= frames * sizeof(Float32),
           what + ", channel " + std::to_string(ch), "a buffer of " + std::to_string(frames) + " frames",
           std::to_string(list->mBuffers[ch].mDataByteSize) + " bytes");
    const auto* samples = static_cast<const Float32*>(list->mBuffers[ch].mData);
    for (UInt32 i = 0; i < frames; ++i) {
      Expect(std::isfinite(samples[i]), what + ", channel " + std::to_string(ch) + ", frame " + std::to_string(i),
             "a finite sample", Number(samples[i]));
    }
  }
}

}  // namespace auval
