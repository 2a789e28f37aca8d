// The unit's saved state, the class-info record, as a host stores and
// restores it: its keys, the big-endian parameter block, and the checks a
// restore makes.
#include <gtest/gtest.h>

#include <cstring>

#include "au_host.h"
#include "ausdk/PropertyListXML.h"
#include "host_float_environment.h"
#include "restored_values.h"

namespace au_test {
namespace {

using ausdk::PropertyList;
using Bytes = std::vector<std::uint8_t>;

// Throws on unreadable bytes, so a test stops with a message instead of using an empty optional.
PropertyList Parse(const std::string& bytes) {
  std::optional<PropertyList> state = ausdk::ReadPropertyListXML(bytes);
  if (!state) throw std::runtime_error("saved state is not a property list");
  return *state;
}

// Gives -1 for a missing key and for a value of another kind, so either one fails a comparison
// with an expected version of 0 or a type code.
std::int64_t IntegerAt(const PropertyList& state, const char* key) {
  const PropertyList* value = state.Find(key);
  return value && value->AsInteger() ? *value->AsInteger() : -1;
}

void Word(Bytes& out, std::uint32_t w) {
  // Highest byte first, whatever the machine's own order: 0x3F800000 is appended as 3F 80 00 00.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(w >> shift));
}

std::uint32_t Bits(float f) {
  std::uint32_t b;
  // Copies the representation, so negative zero and NaN payloads stay distinct where a float
  // comparison would lose them.
  std::memcpy(&b, &f, 4);
  return b;
}

// scope, element, count, then (id, value) pairs, all big-endian words.
Bytes Block(std::uint32_t scope, std::uint32_t element, std::uint32_t count,
            std::initializer_list<std::pair<std::uint32_t, float>> parameters) {
  Bytes out;
  Word(out, scope);
  Word(out, element);
  // count is written as given and not taken from the list, so that a test can build a block whose
  // count and content disagree.
  Word(out, count);
  for (const auto& [id, value] : parameters) {
    Word(out, id);
    Word(out, Bits(value));
  }
  return out;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A state as the unit saves it, with data and any changed keys.
std::string State(const Unit& unit, Bytes data, std::initializer_list<std::pair<const char*, PropertyList>> keys = {}) {
  // Starting from the unit's own record keeps version, subtype and manufacturer acceptable, so a
  // refusal can be traced to what the test changed.
  PropertyList state = Parse(unit.SaveState());
  state.Set("data", PropertyList::Data(std::move(data)));
  // Set last, so a test can also replace the data key itself with a value of another kind.
  for (const auto& [key, value] : keys) state.Set(key, value);
  return ausdk::WritePropertyListXML(state);
}

// The 36 bytes are a header of three 4-byte words, 12 bytes, and three pairs of 8 bytes.
TEST(KaltroClassInfo, SavesTheDefaultsAsA36ByteBigEndianBlock) {
  Unit unit;
  const PropertyList state = Parse(unit.SaveState());
  EXPECT_EQ(0, IntegerAt(state, "version"));
  EXPECT_EQ(0x61756678, IntegerAt(state, "type"));  // 'aufx'
  // Codes are saved as signed 32-bit integers, so the unsigned description fields are cast before
  // comparing.
  EXPECT_EQ(static_cast<std::int32_t>(Component().description.componentSubType), IntegerAt(state, "subtype"));
  EXPECT_EQ(static_cast<std::int32_t>(Component().description.componentManufacturer),
            IntegerAt(state, "manufacturer"));
  ASSERT_NE(nullptr, state.Find("name"));
  EXPECT_EQ("Untitled", *state.Find("name")->AsString());
  // The key is left out altogether when no element has a name.
  EXPECT_EQ(nullptr, state.Find("element-name"));

  const Bytes expected = {0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 3,
                          0, 0, 0, 0,  0x3F, 0, 0, 0,     // Freq 0.5
                          0, 0, 0, 1,  0x3F, 0, 0, 0,     // Reso 0.5
                          0, 0, 0, 2,  0x3F, 0x80, 0, 0};  // Output 1.0
  ASSERT_NE(nullptr, state.Find("data"));
  EXPECT_EQ(expected, *state.Find("data")->AsData());
}

TEST(KaltroClassInfo, RestoresValuesUnclampedAndRoundTrips) {
  Unit unit;
  // 7.0 lies outside the described range of 0 to 1 and must be kept as it is, not pulled back to
  // 1.0.
  ASSERT_EQ(noErr, unit.RestoreState(State(unit, Block(0, 0, 3, {{0, 7.0f}, {1, 0.25f}, {2, 0.0f}}),
                                           {{"name", PropertyList::String("Bright")}})));
  EXPECT_EQ(7.0f, unit.Parameter(0));
  EXPECT_EQ(0.25f, unit.Parameter(1));
  EXPECT_EQ(0.0f, unit.Parameter(2));

  // A second, fresh unit shows that the values and the name travel in the saved bytes and not in
  // the first unit.
  Unit other;
  ASSERT_EQ(noErr, other.RestoreState(unit.SaveState()));
  EXPECT_EQ(7.0f, other.Parameter(0));
  EXPECT_EQ("Bright", *Parse(other.SaveState()).Find("name")->AsString());
}

// Whatever floating-point environment the host's thread runs in, a restore
// keeps each value's bits as saved: the unit pins nothing, so negative zero,
// subnormals, values beyond [0, 1] and NaNs all come back as they were.
TEST(KaltroClassInfo, RestoresTheSameBitsOnAHostThread) {
  for (const kaltro_test::PinnedRestore& c : kaltro_test::kPinnedRestores) {
    SCOPED_TRACE(c.what);
    // Built from raw words instead of Block, so the saved bits never pass through a float on the
    // way in.
    Bytes data;
    for (std::uint32_t word : {0u, 0u, 3u}) Word(data, word);  // global scope, element 0, three values
    for (std::uint32_t id = 0; id < 3; ++id) {
      Word(data, id);
      Word(data, c.saved);
    }
    Unit inDefault, onHost;
    const std::string state = State(inDefault, data);
    ASSERT_EQ(noErr, inDefault.RestoreState(state));
    // Starts as a failure, so the check below also catches a restore that never ran.
    OSStatus result = -1;
    EXPECT_TRUE(kaltro_test::onHostAudioThread([&] { result = onHost.RestoreState(state); }))
        << "the host's environment is given back";
    ASSERT_EQ(noErr, result);

    // Read back in the default environment.
    for (const Unit* unit : {&inDefault, &onHost}) {
      const char* where = unit == &inDefault ? "in the default environment" : "on the host's thread";
      // Compares bits because NaN differs from itself and negative zero equals zero as floats.
      for (AudioUnitParameterID id = 0; id < 3; ++id) EXPECT_EQ(c.saved, Bits(unit->Parameter(id))) << where;
      const PropertyList saved = Parse(unit->SaveState());
      ASSERT_NE(nullptr, saved.Find("data"));
      // Saving again must give the same bytes, so the way out is checked as well as the way in.
      EXPECT_EQ(data, *saved.Find("data")->AsData()) << where;
    }
  }
}

TEST(KaltroClassInfo, KeepsElementNamesOnlyWhenThereAreAny) {
  Unit unit;
  // The names nest by scope and then by element, both as decimal strings: "1" is the input scope
  // and "0" its first element.
  PropertyList inputs = PropertyList::Dictionary();
  inputs.Set("0", PropertyList::String("Side chain"));
  PropertyList names = PropertyList::Dictionary();
  names.Set("1", inputs);
  // A block with a count of 0 sets no parameters, which leaves the names as the only thing
  // restored.
  ASSERT_EQ(noErr, unit.RestoreState(State(unit, Block(0, 0, 0, {}), {{"element-name", names}})));
  const PropertyList state = Parse(unit.SaveState());
  const PropertyList* saved = state.Find("element-name");
  ASSERT_NE(nullptr, saved);
  ASSERT_NE(nullptr, saved->Find("1"));
  ASSERT_NE(nullptr, saved->Find("1")->Find("0"));
  EXPECT_EQ("Side chain", *saved->Find("1")->Find("0")->AsString());
}

// Changes one identifying key at a time in an otherwise valid record and checks both the status
// and that a refused record sets nothing.
TEST(KaltroClassInfo, RefusesStatesOfOtherUnitsOrVersions) {
  Unit unit;
  const Bytes values = Block(0, 0, 3, {{0, 0.1f}, {1, 0.2f}, {2, 0.3f}});
  struct Case {
    const char* what;
    const char* key;
    std::int64_t value;
    OSStatus result;
  } cases[] = {
      {"version 1", "version", 1, kAudioUnitErr_InvalidPropertyValue},
      {"another subtype", "subtype", 0x41424344, kAudioUnitErr_InvalidPropertyValue},
      {"another manufacturer", "manufacturer", 0x41424344, kAudioUnitErr_InvalidPropertyValue},
      {"another type", "type", 0x61756d66, noErr},  // not compared
  };
  for (const Case& c : cases) {
    // Puts the unit back to known values before each case, so that a case does not depend on what
    // the one before it left.
    ASSERT_EQ(noErr, unit.RestoreState(State(unit, Block(0, 0, 3, {{0, 0.5f}, {1, 0.5f}, {2, 1.0f}}))));
    EXPECT_EQ(c.result, unit.RestoreState(State(unit, values, {{c.key, PropertyList::Integer(c.value)}}))) << c.what;
    // Parameter 0 tells the outcomes apart: 0.1 if the record was taken, 0.5 if it was refused.
    EXPECT_EQ(c.result == noErr ? 0.1f : 0.5f, unit.Parameter(0)) << c.what;
  }
  // Rebuilds the record key by key without the version; Keys and Items run in parallel by index. A
  // missing version is refused just like a wrong one.
  PropertyList noVersion = Parse(State(unit, values));
  PropertyList copy = PropertyList::Dictionary();
  for (std::size_t i = 0; i < noVersion.Keys().size(); ++i) {
    if (noVersion.Keys()[i] != "version") copy.Set(noVersion.Keys()[i], noVersion.Items()[i]);
  }
  EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue, unit.RestoreState(ausdk::WritePropertyListXML(copy)));
}

// A block with sound framing is applied in order, so an unknown parameter id stops it with the
// earlier values already set, while an unknown element ends it quietly with noErr. Broken framing
// is found beforehand and changes nothing. The count of 2^32 - 1 probes the size check: 12 + 8 *
// count is 4 when wrapped to 32 bits, which would seem to fit the 20 bytes present.
TEST(KaltroClassInfo, RestoresParameterBlocksAsFarAsTheyAreOurs) {
  const Bytes ours = Block(0, 0, 3, {{0, 0.1f}, {1, 0.2f}, {2, 0.3f}});
  struct Case {
    const char* what;
    Bytes data;
    OSStatus result;
    float freq, reso, output;  // afterwards, from 0.9 each
  } cases[] = {
      {"all three", ours, noErr, 0.1f, 0.2f, 0.3f},
      {"id 3 after two set", Block(0, 0, 3, {{0, 0.1f}, {1, 0.2f}, {3, 0.3f}}), kAudioUnitErr_InvalidParameter,
       0.1f, 0.2f, 0.9f},
      {"an element we lack ends it", Concat(Block(0, 1, 1, {{0, 0.4f}}), ours), noErr, 0.9f, 0.9f, 0.9f},
      {"after ours, an element we lack", Concat(ours, Block(0, 5, 1, {{0, 0.4f}})), noErr, 0.1f, 0.2f, 0.3f},
      {"a scope we lack", Block(9, 0, 1, {{0, 0.4f}}), kAudioUnitErr_InvalidScope, 0.9f, 0.9f, 0.9f},
      {"empty", {}, noErr, 0.9f, 0.9f, 0.9f},
      // Framing that does not add up is refused before anything is set.
      {"count beyond the block", Block(0, 0, 4, {{0, 0.1f}, {1, 0.2f}, {2, 0.3f}}),
       kAudioUnitErr_InvalidPropertyValue, 0.9f, 0.9f, 0.9f},
      {"count of 2^32 - 1", Block(0, 0, 0xFFFFFFFFu, {{0, 0.1f}}), kAudioUnitErr_InvalidPropertyValue, 0.9f, 0.9f,
       0.9f},
      {"cut inside a value", Bytes(ours.begin(), ours.end() - 2), kAudioUnitErr_InvalidPropertyValue, 0.9f, 0.9f,
       0.9f},
      {"cut inside a header", Bytes(ours.begin(), ours.begin() + 8), kAudioUnitErr_InvalidPropertyValue, 0.9f,
       0.9f, 0.9f},
      {"trailing bytes", Concat(ours, Bytes{0, 0, 0}), kAudioUnitErr_InvalidPropertyValue, 0.9f, 0.9f, 0.9f},
  };
  for (const Case& c : cases) {
    Unit unit;
    // 0.9 is not the default of any of the three, so a value left alone can be told from one reset
    // to its default.
    for (AudioUnitParameterID id = 0; id < 3; ++id) unit.SetParameter(id, 0.9f);
    EXPECT_EQ(c.result, unit.RestoreState(State(unit, c.data))) << c.what;
    EXPECT_EQ(c.freq, unit.Parameter(0)) << c.what;
    EXPECT_EQ(c.reso, unit.Parameter(1)) << c.what;
    EXPECT_EQ(c.output, unit.Parameter(2)) << c.what;
  }
}

// The rows with a wrong kind of value use an empty data block, which is accepted on its own, so
// the refusal comes from the changed key. The array is a well-formed property list and is refused
// because the record must be a dictionary.
TEST(KaltroClassInfo, RefusesMalformedRecords) {
  Unit unit;
  const std::string good = unit.SaveState();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"not a property list", "version 0"},
      {"empty", ""},
      {"an array", ausdk::WritePropertyListXML(PropertyList::Array())},
      {"no data", State(unit, {}, {{"data", PropertyList::String("AAAA")}})},
      {"name not a string", State(unit, {}, {{"name", PropertyList::Integer(3)}})},
      {"element names not a dictionary", State(unit, {}, {{"element-name", PropertyList::String("x")}})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue, unit.RestoreState(c.bytes)) << c.what;
  }
  // The size the host gives bounds the read, whatever lies beyond it.
  const std::string padded = good + "trailing garbage";
  // Calls the property function directly because RestoreState would pass the full length of
  // padded.
  EXPECT_EQ(noErr, AudioUnitSetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                        padded.data(), static_cast<UInt32>(good.size())));
  // One byte less than the record needs must give an error and not a shortened record.
  UInt32 size = static_cast<UInt32>(good.size() - 1);
  std::string tooSmall(size, '\0');
  EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
            AudioUnitGetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, tooSmall.data(), &size));
}

}  // namespace
}  // namespace au_test
