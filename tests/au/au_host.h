// A host's side of KaltroAU for the tests: the built bundle loaded once,
// instances opened and closed through its registered entry, and the few
// calls a host repeats, typed.
#pragma once

#include <string>
#include <vector>

#include "auhost/ComponentBundle.h"
#include "auhost/OpenUnit.h"
#include "ausdk/AudioUnitCalls.h"

namespace au_test {

const auhost::ComponentBundle& Bundle();
const auhost::AudioComponentRegistration& Component();

using Channels = std::vector<std::vector<float>>;

// The unit under test, opened through the bundle's registration.
class Unit : public auhost::OpenUnit {
 public:
  Unit() : OpenUnit(Component()) {}  // throws if the unit does not open

  float Parameter(AudioUnitParameterID id) const;
  OSStatus SetParameter(AudioUnitParameterID id, float value);

  // The class-info property's bytes, and a restore from bytes.
  std::string SaveState() const;
  OSStatus RestoreState(const std::string& bytes);
};

// An input render callback that hands out successive frames of a signal,
// flags them silent if asked, and notes what it saw.
struct InputSignal {
  Channels channels;
  UInt32 position = 0;
  bool flagSilent = false;
  int calls = 0;
  unsigned modesSeen = 0;  // the processor's flush modes (kaltro_test::flushModes)

  static OSStatus Render(void* refCon, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp*, UInt32,
                         UInt32 frames, AudioBufferList* ioData);
  // Installs this as unit's input.
  OSStatus ConnectTo(Unit& unit);
};

// One render call. In place: the host lends no buffers and reads the
// unit's. Otherwise the unit writes into out, which must be sized.
OSStatus RenderInPlace(Unit& unit, UInt32 frames, Channels& out, AudioUnitRenderActionFlags& flags);
OSStatus RenderInto(Unit& unit, UInt32 frames, Channels& out, AudioUnitRenderActionFlags& flags);

// A deterministic test signal: noise, a stretch of silence, steps.
Channels TestSignal(UInt32 channels, UInt32 frames);

}  // namespace au_test
