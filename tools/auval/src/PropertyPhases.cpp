// The phases before any audio: opening, the default formats, the
// properties a host needs or should find, and the parameter descriptions.
#include <chrono>
#include <cmath>
#include <cstring>

#include "Validation.h"

namespace auval {
namespace {

// Times a whole open and close: the inner scope destroys the instance before the clock is read
// again. A failed open throws out of the Instance constructor, so no time is returned for it.
double OpenMilliseconds(const auhost::AudioComponentRegistration& component) {
  const auto start = std::chrono::steady_clock::now();
  { Instance instance(component); }
  // The floating-point duration keeps fractions of a millisecond: 1,500,000 ns gives 1.5.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A host waits this long for a unit to open at most.
constexpr double kMaxOpenMilliseconds = 2000.0;

}  // namespace

// Opens the unit three times: twice for timing, then once more to ask the open instance for its
// version. As in the other phases, the first check that fails throws and ends the phase, and the
// returned text is the summary of what passed.
std::string OpenPhase(const Context& context) {
  const auto& d = context.component.description;
  Expect(d.componentType == kAudioUnitType_Effect, "registered type", FourChars(kAudioUnitType_Effect),
         FourChars(d.componentType));
  // Looks at the code's four bytes from the lowest up; one byte from 'A' to 'Z' is enough. The
  // platform keeps codes with no upper-case letter for its own units.
  bool upperCase = false;
  for (int shift = 0; shift < 32; shift += 8) {
    const int c = (d.componentManufacturer >> shift) & 0xFF;
    upperCase = upperCase || (c >= 'A' && c <= 'Z');
  }
  Expect(upperCase, "manufacturer code", "at least one upper-case letter", FourChars(d.componentManufacturer));

  // Two separate statements fix the order, so that the first open is the one reported as cold.
  // Each has to stay under the limit by itself.
  const double cold = OpenMilliseconds(context.component);
  const double warm = OpenMilliseconds(context.component);
  Expect(cold < kMaxOpenMilliseconds && warm < kMaxOpenMilliseconds, "open time",
         "under " + Number(kMaxOpenMilliseconds) + " ms", Number(cold) + " ms cold, " +
                                                                     Number(warm) + " ms warm");
  Instance instance(context.component);
  const OSStatus version = GetComponentVersion(instance);
  // The call returns the version in a signed status, so it is cast to compare with the registered
  // unsigned number. An error code would show up here as a mismatch.
  Expect(static_cast<UInt32>(version) == context.component.version, "version", Hex(context.component.version),
         Hex(static_cast<UInt32>(version)));
  return "cold " + Number(cold) + " ms, warm " + Number(warm) + " ms, version " + Hex(version);
}

// Reads the formats of a freshly opened instance before anything sets them, so what is checked is
// the unit's own defaults.
std::string DefaultFormatsPhase(const Context& context) {
  Instance instance(context.component);
  std::string summary;
  UInt32 channels[2] = {};
  for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
    const std::string where = scope == kAudioUnitScope_Input ? "input" : "output";
    AudioStreamBasicDescription f{};
    ExpectNoError(instance.Get(kAudioUnitProperty_StreamFormat, scope, 0, f), where + " stream format");
    const UInt32 required = kAudioFormatFlagIsFloat | kAudioFormatFlagIsNonInterleaved;
    // Masking with the required flags lets others, such as packed, be set as well; only big-endian
    // is ruled out. Non-interleaved buffers hold one channel each, so a frame is 4 bytes whatever
    // the channel count: one 32-bit sample.
    Expect(f.mFormatID == kAudioFormatLinearPCM && (f.mFormatFlags & required) == required &&
               (f.mFormatFlags & kAudioFormatFlagIsBigEndian) == 0 && f.mBitsPerChannel == 32 &&
               f.mBytesPerFrame == 4 && f.mFramesPerPacket == 1,
           where + " format", "32-bit native float, non-interleaved",
           "format " + FourChars(f.mFormatID) + ", flags " + Hex(f.mFormatFlags) + ", " +
               std::to_string(f.mBitsPerChannel) + " bits");
    Expect(f.mSampleRate > 0.0 && f.mChannelsPerFrame > 0, where + " rate and channels", "both positive",
           Number(f.mSampleRate) + " Hz, " + std::to_string(f.mChannelsPerFrame) + " channels");
    // The input scope is 1 and the output scope 2, so they land at indices 0 and 1.
    channels[scope - kAudioUnitScope_Input] = f.mChannelsPerFrame;
    summary += (summary.empty() ? "" : ", ") + where + " " + std::to_string(f.mChannelsPerFrame) + " channels at " +
               Number(f.mSampleRate) + " Hz";
  }
  // Needs both scopes read, so it follows the loop; by then the summary holds both counts and
  // serves as the text of what came.
  Expect(channels[0] == channels[1], "default channel counts", "equal", summary);
  return summary;
}

std::string RequiredPropertiesPhase(const Context& context) {
  Instance instance(context.component);
  for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
    Float64 rate = 0.0;
    ExpectNoError(instance.Get(kAudioUnitProperty_SampleRate, scope, 0, rate), "sample rate");
    AudioStreamBasicDescription format{};
    ExpectNoError(instance.Get(kAudioUnitProperty_StreamFormat, scope, 0, format), "stream format");
    // The rate can be read through two properties, and the comparison is exact: both have to give
    // the same number, without a tolerance.
    Expect(rate == format.mSampleRate, "sample rate", "the stream format's rate", Number(rate));
  }
  // The global scope is included here, unlike above, where stream formats are asked for on input
  // and output only.
  for (AudioUnitScope scope : {kAudioUnitScope_Global, kAudioUnitScope_Input, kAudioUnitScope_Output}) {
    UInt32 count = 0;
    ExpectNoError(instance.Get(kAudioUnitProperty_ElementCount, scope, 0, count), "element count");
    Expect(count == 1, "element count of scope " + std::to_string(scope), "1", std::to_string(count));
  }
  const std::size_t parameters = instance.ParameterList().size();
  return "sample rate, stream format, element count, " + std::to_string(parameters) + " parameters";
}

std::string RecommendedPropertiesPhase(const Context& context) {
  Instance instance(context.component);
  // The starting values are invalid on purpose: a call that reports success but writes nothing
  // leaves -1 and fails the check below.
  Float64 latency = -1.0, tail = -1.0;
  ExpectNoError(instance.Get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latency), "latency");
  Expect(std::isfinite(latency) && latency >= 0.0, "latency", "finite seconds, not negative", Number(latency));
  ExpectNoError(instance.Get(kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0, tail), "tail time");
  Expect(std::isfinite(tail) && tail >= 0.0, "tail time", "finite seconds, not negative", Number(tail));
  // Switches bypass on, then off, reading it back each time, so a property stuck at either value
  // fails one of the two rounds.
  for (UInt32 bypass : {1u, 0u}) {
    ExpectNoError(instance.Set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, bypass), "setting bypass");
    // Neither 0 nor 1, so a value left unwritten cannot pass for the one just set.
    UInt32 got = 2;
    ExpectNoError(instance.Get(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, got), "bypass");
    Expect(got == bypass, "bypass", std::to_string(bypass), Number(got));
  }
  return "latency " + Number(latency) + " s, tail " + Number(tail) + " s, bypass";
}

// Checks each listed parameter's description, then its current value on the same instance. Nothing
// sets a parameter in this phase, so the value read is the one the unit opened with.
std::string ParameterInfoPhase(const Context& context) {
  Instance instance(context.component);
  std::string names;
  for (AudioUnitParameterID id : instance.ParameterList()) {
    const std::string what = "parameter " + std::to_string(id);
    AudioUnitParameterInfo info{};
    UInt32 size = sizeof info;
    // The parameter's id goes in as the element, and size tells the call how much room info has.
    ExpectNoError(AudioUnitGetProperty(instance, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info,
                                       &size),
                  what + " info");
    const UInt32 access = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable;
    Expect((info.flags & access) == access, what + " flags", "readable and writable", Hex(info.flags));
    // Has to come before the name is used as text: the search is bounded by the array, and its
    // failure throws, so the strcmp and the summary below only see a terminated name.
    Expect(std::memchr(info.name, '\0', sizeof info.name) != nullptr && info.name[0] != '\0', what + " name",
           "a non-empty, terminated name", "none");
    if (info.flags & kAudioUnitParameterFlag_HasCFNameString) {
      // The name string is checked only when its flag is set; it then has to match the fixed-size
      // name byte for byte. The null test comes first because strcmp may not be given null.
      Expect(info.cfNameString != nullptr && std::strcmp(info.cfNameString, info.name) == 0, what + " name string",
             std::string("\"") + info.name + "\"", info.cfNameString ? info.cfNameString : "none");
    }
    // A NaN in any of the three makes a comparison false and fails the check. Equal minimum and
    // maximum pass if the default equals them too.
    Expect(info.minValue <= info.defaultValue && info.defaultValue <= info.maxValue, what + " range",
           "minimum <= default <= maximum",
           Number(info.minValue) + ", " + Number(info.defaultValue) + ", " +
               Number(info.maxValue));
    AudioUnitParameterValue value = 0.0f;
    ExpectNoError(AudioUnitGetParameter(instance, id, kAudioUnitScope_Global, 0, &value), what + " value");
    // Compared exactly, so a default that the unit rounds or converts on its way to the stored
    // value fails.
    Expect(value == info.defaultValue, what + " value on opening", Number(info.defaultValue),
           Number(value));
    names += std::string(names.empty() ? "" : ", ") + info.name;
  }
  return names;
}

}  // namespace auval
