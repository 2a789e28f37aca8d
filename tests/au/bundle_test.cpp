// The bundle as the system reads it before any instance exists: its
// registration in Contents/Info.plist, which must agree with what the
// opened unit says about itself.
#include <gtest/gtest.h>

#include <cctype>

#include "au_host.h"
#include "ausdk/PropertyListXML.h"

namespace au_test {
namespace {

using ausdk::PropertyList;

// Throws for a missing key or a value that is not a string, so a broken bundle fails the test with
// the key's name. The reference points into dict, which must outlive it.
const std::string& StringAt(const PropertyList& dict, const char* key) {
  const PropertyList* value = dict.Find(key);
  if (value == nullptr || value->AsString() == nullptr) throw std::runtime_error(std::string("no ") + key);
  return *value->AsString();
}

TEST(KaltroBundle, RegistersAnEffectUnderItsOwnCodes) {
  const PropertyList& info = Bundle().InfoPlist();
  EXPECT_EQ("KaltroAU", StringAt(info, "CFBundleExecutable"));
  EXPECT_EQ("BNDL", StringAt(info, "CFBundlePackageType"));
  const PropertyList* components = info.Find("AudioComponents");
  ASSERT_NE(nullptr, components);
  // Asserted rather than expected, because the next line reads the first item.
  ASSERT_EQ(1u, components->Items().size());
  const PropertyList& entry = components->Items()[0];

  EXPECT_EQ("aufx", StringAt(entry, "type"));
  EXPECT_EQ("quillmarsh: Kaltro", StringAt(entry, "name"));
  EXPECT_EQ("KaltroEntry", StringAt(entry, "factoryFunction"));
  ASSERT_NE(nullptr, entry.Find("version"));
  // 65536 is 0x00010000, the number the opened unit must also report as its component version.
  EXPECT_EQ(65536, *entry.Find("version")->AsInteger());
  const std::string& manufacturer = StringAt(entry, "manufacturer");
  EXPECT_EQ(4u, StringAt(entry, "subtype").size());
  ASSERT_EQ(4u, manufacturer.size());
  // The platform's validation tool refuses all-lower-case manufacturer codes.
  EXPECT_TRUE(std::any_of(manufacturer.begin(), manufacturer.end(), [](unsigned char c) { return std::isupper(c); }));
}

// Compares the bundle's entry with the saved state of a live unit, since a host may find the unit
// by one and check its presets by the other.
TEST(KaltroBundle, RegistrationMatchesWhatTheUnitReports) {
  const PropertyList& entry = Bundle().InfoPlist().Find("AudioComponents")->Items()[0];
  Unit unit;
  const std::optional<PropertyList> state = ausdk::ReadPropertyListXML(unit.SaveState());
  ASSERT_TRUE(state);
  struct Case {
    const char* key;
  } cases[] = {{"type"}, {"subtype"}, {"manufacturer"}};
  for (const Case& c : cases) {
    // The code goes through a signed 32-bit value because the saved state holds it signed: a first
    // byte of 0x80 or more would make it negative in both places.
    const std::int64_t code = static_cast<std::int32_t>(auhost::FourCharCode(StringAt(entry, c.key)));
    ASSERT_NE(nullptr, state->Find(c.key)) << c.key;
    EXPECT_EQ(code, *state->Find(c.key)->AsInteger()) << c.key;
  }
  EXPECT_EQ(*entry.Find("version")->AsInteger(), GetComponentVersion(unit));
}

}  // namespace
}  // namespace au_test
