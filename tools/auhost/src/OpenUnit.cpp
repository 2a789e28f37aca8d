/*
 * Ties an audio unit instance to an object's lifetime and sets its stream formats on element 0.
 */
#include "auhost/OpenUnit.h"

#include <stdexcept>
#include <string>

namespace auhost {

// A throw here keeps the destructor from running, so a failed open is never disposed of.
OpenUnit::OpenUnit(const AudioComponentRegistration& component) {
  const OSStatus result = AudioComponentInstanceNew(component, &mUnit);
  if (result != noErr) throw std::runtime_error("opening an instance failed with " + std::to_string(result));
}

OpenUnit::~OpenUnit() { AudioComponentInstanceDispose(mUnit); }

// The unit's current input format supplies the fields not set here, for both scopes; the first
// error ends the sequence.
OSStatus OpenUnit::SetChannels(Float64 rate, UInt32 inputChannels, UInt32 outputChannels) {
  AudioStreamBasicDescription format{};
  OSStatus result = Get(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, format);
  if (result != noErr) return result;
  format.mSampleRate = rate;
  format.mChannelsPerFrame = inputChannels;
  if ((result = Set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, format)) != noErr) return result;
  format.mChannelsPerFrame = outputChannels;
  return Set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, format);
}

}  // namespace auhost
