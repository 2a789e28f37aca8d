// What the phases of kaltro-auval share: the unit under test opened
// through its registered entry, a test input, and the checks, which throw
// a PhaseFailure that says what was expected and what came.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "auhost/ComponentBundle.h"
#include "auhost/OpenUnit.h"
#include "ausdk/AudioUnitCalls.h"

namespace auval {

struct PhaseFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Fails the phase unless condition holds.
void Expect(bool condition, const std::string& what, const std::string& expected, const std::string& got);
// Fails the phase unless result is noErr.
void ExpectNoError(OSStatus result, const std::string& what);
void ExpectResult(OSStatus expected, OSStatus result, const std::string& what);

// An AudioBufferList for a render call in which the host lends no
// buffers: the unit points them at its own.
class NullBufferList {
 public:
  explicit NullBufferList(UInt32 channels);
  AudioBufferList* get() { return reinterpret_cast<AudioBufferList*>(mStorage.data()); }

 private:
  std::vector<AudioBuffer> mStorage;  // one more than needed covers the list's header
};

// An open instance, closed when it goes.
class Instance : public auhost::OpenUnit {
 public:
  using OpenUnit::OpenUnit;

  std::vector<AudioUnitParameterID> ParameterList() const;
  // Connects a generated input signal.
  OSStatus ConnectInput();
  // Renders frames in place; fails the phase on an error or a sample that
  // is not finite.
  void RenderFinite(UInt32 frames, const std::string& what);

 private:
  UInt32 mNoise = 0x2545F491u;
};

struct Context {
  const auhost::AudioComponentRegistration& component;
};

struct Phase {
  const char* name;
  std::string (*run)(const Context&);  // what passed, briefly
};

std::string Hex(UInt32 value);
std::string Number(double value);  // shortest of %g
std::string FourChars(OSType code);

// In the order they run.
std::string OpenPhase(const Context&);
std::string DefaultFormatsPhase(const Context&);
std::string RequiredPropertiesPhase(const Context&);
std::string RecommendedPropertiesPhase(const Context&);
std::string ParameterInfoPhase(const Context&);
std::string FormatsPhase(const Context&);
std::string RenderPhase(const Context&);
std::string ParameterSettingPhase(const Context&);
std::string StatePhase(const Context&);

}  // namespace auval
