// The class-info restore of the Audio Unit with any bytes: either the
// property's bytes themselves, any text at all, or a well-formed property
// list whose keys the input chooses: version, type, subtype and manufacturer
// right, wrong, missing or of another kind; a "data" block of raw bytes or
// of parameter groups with any scope, element, count, id and float bits;
// a name and element names well or badly formed. The restore may come on a
// changed and on an initialised unit.
// A record refused as malformed changes nothing the unit saves; after any
// restore the unit saves a state that restores again to the same bytes; and
// a restored unit whose parameters are in their published ranges renders
// finite output.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "au_fuzz_unit.h"
#include "ausdk/PropertyList.h"
#include "ausdk/PropertyListXML.h"
#include "fuzz_input.h"

namespace {

using ausdk::PropertyList;

std::string TextFrom(FuzzInput& in) {
  const std::vector<std::uint8_t> bytes = in.bytes(in.u8() % 24);
  return std::string(bytes.begin(), bytes.end());
}

float ValueFrom(FuzzInput& in) {
  const std::uint8_t b = in.u8();
  const float table[] = {0.0f, 0.25f, 0.5f, 1.0f, -1.0f, 2.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
  return b < 0x80 ? table[b % 8] : in.floatBits();
}

// A version, type, subtype or manufacturer entry: right, wrong, missing or
// not an integer.
void CodeEntry(PropertyList& state, const char* key, std::int64_t right, FuzzInput& in) {
  switch (in.u8() % 5) {
    case 0:
    case 1: state.Set(key, PropertyList::Integer(right)); break;
    case 2: state.Set(key, PropertyList::Integer(static_cast<std::int64_t>(in.u64()))); break;
    case 3: break;
    default: state.Set(key, PropertyList::String(std::to_string(right))); break;
  }
}

void Word(std::vector<std::uint8_t>& out, std::uint32_t w) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(w >> shift));
}

// Parameter groups as the unit writes them, with counts that may lie.
std::vector<std::uint8_t> GroupsFrom(FuzzInput& in) {
  std::vector<std::uint8_t> block;
  for (int groups = in.u8() % 4; groups > 0; --groups) {
    const std::uint8_t s = in.u8();
    Word(block, s < 0xF0 ? s % 4 : in.u32());
    const std::uint8_t e = in.u8();
    Word(block, e < 0xF0 ? e % 3 : in.u32());
    const std::uint8_t count = in.u8();
    const std::uint32_t parameters = count % 6;
    Word(block, count & 0x80 ? parameters + in.u8() % 3 - 1 : parameters);
    for (std::uint32_t p = 0; p < parameters; ++p) {
      const std::uint8_t id = in.u8();
      Word(block, id < 0xF0 ? id % 5 : in.u32());
      const float value = ValueFrom(in);
      std::uint32_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      Word(block, bits);
    }
  }
  return block;
}

std::vector<std::uint8_t> StateFrom(FuzzInput& in) {
  PropertyList state = PropertyList::Dictionary();
  CodeEntry(state, "version", 0, in);
  CodeEntry(state, "type", static_cast<SInt32>(au_fuzz::kType), in);
  CodeEntry(state, "subtype", static_cast<SInt32>(au_fuzz::kSubtype), in);
  CodeEntry(state, "manufacturer", static_cast<SInt32>(au_fuzz::kManufacturer), in);
  switch (in.u8() % 5) {
    case 0: break;
    case 1: state.Set("data", PropertyList::Data(in.bytes(in.u8()))); break;
    case 2: state.Set("data", PropertyList::String(TextFrom(in))); break;
    default: state.Set("data", PropertyList::Data(GroupsFrom(in))); break;
  }
  switch (in.u8() % 3) {
    case 0: break;
    case 1: state.Set("name", PropertyList::String(TextFrom(in))); break;
    default: state.Set("name", PropertyList::Integer(in.i32())); break;
  }
  switch (in.u8() % 4) {
    case 0: break;
    case 1: state.Set("element-name", PropertyList::String(TextFrom(in))); break;
    default: {  // { scope: { element: name } }, with keys and values the input picks
      PropertyList names = PropertyList::Dictionary();
      for (int s = in.u8() % 3; s > 0; --s) {
        PropertyList scope = PropertyList::Dictionary();
        for (int e = in.u8() % 3; e > 0; --e) {
          if (in.u8() & 1) {
            scope.Set(TextFrom(in), PropertyList::String(TextFrom(in)));
          } else {
            scope.Set(std::to_string(in.u8() % 3), PropertyList::Integer(in.i32()));
          }
        }
        if (in.u8() & 1) {
          names.Set(std::to_string(in.u8() % 4), std::move(scope));
        } else {
          names.Set(TextFrom(in), PropertyList::Array());
        }
      }
      state.Set("element-name", std::move(names));
      break;
    }
  }
  if (in.u8() & 1) state.Set(TextFrom(in), PropertyList::Array());
  const std::string text = ausdk::WritePropertyListXML(state);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t mode = in.u8();
  const std::vector<std::uint8_t> bytes = mode & 1 ? StateFrom(in) : in.bytes(size);

  au_fuzz::Unit unit;
  if (mode & 2) AudioUnitSetParameter(unit, 0, kAudioUnitScope_Global, 0, 0.25f, 0);
  const bool initialised = (mode & 4) != 0;
  if (initialised) {
    FUZZ_CHECK(unit.ConnectSignal() == noErr);
    FUZZ_CHECK(AudioUnitInitialize(unit) == noErr);
  }

  const std::vector<std::uint8_t> before = unit.SaveState();
  const OSStatus result = unit.RestoreState(bytes);
  const std::vector<std::uint8_t> after = unit.SaveState();
  // A record refused as malformed changes nothing. A parameter group for a
  // scope or parameter the unit lacks stops the restore where it stands,
  // with the groups before it applied.
  if (result == kAudioUnitErr_InvalidPropertyValue) FUZZ_CHECK(after == before);
  FUZZ_CHECK(result == noErr || result == kAudioUnitErr_InvalidPropertyValue ||
             result == kAudioUnitErr_InvalidScope || result == kAudioUnitErr_InvalidParameter);
  // Whatever the restore did, the unit saves a state it restores to the same bytes.
  FUZZ_CHECK(unit.RestoreState(after) == noErr);
  FUZZ_CHECK(unit.SaveState() == after);

  if (initialised && unit.ParametersInRange()) {
    for (const bool inPlace : {true, false}) {
      bool finite = false;
      FUZZ_CHECK(au_fuzz::Render(unit, 2, 512, inPlace, finite) == noErr);
      FUZZ_CHECK(finite);
    }
  }
  return 0;
}
