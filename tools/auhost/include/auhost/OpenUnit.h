// A unit instance as a host holds one: opened through its registration's
// entry, closed when it goes, with the typed property calls hosts repeat.
#pragma once

#include "auhost/ComponentBundle.h"
#include "ausdk/AudioUnitCalls.h"

namespace auhost {

class OpenUnit {
 public:
  // Throws std::runtime_error if the unit does not open.
  explicit OpenUnit(const AudioComponentRegistration& component);
  OpenUnit(const OpenUnit&) = delete;
  OpenUnit& operator=(const OpenUnit&) = delete;
  ~OpenUnit();

  operator AudioUnit() const { return mUnit; }

  // A value of exactly T's size: a unit that reports another size gets
  // kAudioUnitErr_InvalidPropertyValue.
  template <class T>
  OSStatus Get(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, T& out) const {
    UInt32 size = sizeof out;
    const OSStatus result = AudioUnitGetProperty(mUnit, id, scope, element, &out, &size);
    return result == noErr && size != sizeof out ? kAudioUnitErr_InvalidPropertyValue : result;
  }
  template <class T>
  OSStatus Set(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const T& value) {
    return AudioUnitSetProperty(mUnit, id, scope, element, &value, sizeof value);
  }

  // The unit's own stream format at rate, with these channel counts on the
  // input and the output element.
  OSStatus SetChannels(Float64 rate, UInt32 inputChannels, UInt32 outputChannels);

 protected:
  AudioUnit mUnit = nullptr;
};

}  // namespace auhost
