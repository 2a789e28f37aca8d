// What moduleinfo.json says of a factory, read back as JSON. Kaltro's own
// bundle is checked against its binary in tests/vst3.
#include "vst3moduleinfo/module_info.h"

#include <gtest/gtest.h>

#include "json_reader.h"

namespace vst3moduleinfo {
namespace {

using kaltro_test::Json;

// Both tests read the writer's output through here, so text that is not valid JSON fails at this
// point, with the parser's error and the whole text shown. The failure is an EXPECT because
// gtest's ASSERT cannot be used in a function that returns a value.
Json parsed(const std::string& text) {
  std::string error;
  const auto v = kaltro_test::parseJson(text, error);
  EXPECT_TRUE(v) << error << "\n" << text;
  return v.value_or(Json{});
}

std::vector<std::string> texts(const Json& array) {
  std::vector<std::string> out;
  for (const Json& item : array.items) out.push_back(item.text);
  return out;
}

TEST(ModuleInfoJson, KeepsEveryTextAndSplitsSubcategories) {
  // JSON must escape the quotes, the backslash and the control characters, 0x01 among them; the
  // two bytes of the UTF-8 é must also come back as they were.
  const std::string odd = "a \"quoted\" \\ back\tslash\n\x01 caf\xC3\xA9";
  // 0x1F sets the five lowest bits, so the three named flags (0x10, 0x01 and 0x08) must all read
  // true below.
  vst3host::FactoryInfo factory{odd, "https://example.org/?a=\"b\"", "mailto:x@example.org", 0x1F};
  // Empty pieces between bars are dropped: "|Fx||Delay|" gives two parts, and an empty text gives
  // none rather than one empty part.
  struct Case {
    const char* subCategories;
    std::vector<std::string> parts;
  } cases[] = {
      {"Fx|Filter", {"Fx", "Filter"}},
      {"", {}},
      {"|Fx||Delay|", {"Fx", "Delay"}},
      {"Instrument", {"Instrument"}},
  };
  std::vector<vst3host::ClassInfo> classes;
  for (const Case& c : cases) {
    vst3host::ClassInfo info;
    // The size before the push is the class's index, so first id bytes run 0 to 3 and versions
    // 2.1.0 to 2.1.3, which shows up entries that are swapped or repeated.
    info.id[0] = static_cast<uint8_t>(classes.size());
    info.cardinality = 1;
    info.category = "Audio Module Class";
    info.name = odd;
    info.hasDetails = true;
    info.flags = 3;
    info.subCategories = c.subCategories;
    info.vendor = odd;
    info.version = "2.1." + std::to_string(classes.size());
    info.sdkVersion = "VST 3.7.5";
    classes.push_back(info);
  }
  const Json v = parsed(moduleInfoJson("Some \"Module\"", factory, classes));
  EXPECT_EQ("Some \"Module\"", v.member("Name")->text);
  // The factory has no version of its own: the module's is that of the first class.
  EXPECT_EQ("2.1.0", v.member("Version")->text);
  const Json& f = *v.member("Factory Info");
  EXPECT_EQ(odd, f.member("Vendor")->text);
  EXPECT_EQ(factory.url, f.member("URL")->text);
  EXPECT_EQ(factory.email, f.member("E-Mail")->text);
  for (const char* flag : {"Unicode", "Classes Discardable", "Component Non Discardable"}) {
    EXPECT_TRUE(f.member("Flags")->member(flag)->boolean) << flag;
  }
  const Json& list = *v.member("Classes");
  // Fatal, since the loop indexes cases and classes by the length of the list read back.
  ASSERT_EQ(std::size(cases), list.items.size());
  for (size_t i = 0; i < list.items.size(); ++i) {
    const Json& c = list.items[i];
    EXPECT_EQ(vst3host::classIdText(classes[i].id), c.member("CID")->text);
    EXPECT_EQ(odd, c.member("Name")->text);
    EXPECT_EQ(odd, c.member("Vendor")->text);
    EXPECT_EQ(classes[i].version, c.member("Version")->text);
    EXPECT_EQ(cases[i].parts, texts(*c.member("Sub Categories"))) << cases[i].subCategories;
    EXPECT_EQ(3.0, c.member("Class Flags")->number);
    EXPECT_EQ(1.0, c.member("Cardinality")->number);
  }
}

// One bit at a time, which tells apart flags that the test above, with all of them set, could not.
TEST(ModuleInfoJson, NamesEachFactoryFlagByItsOwnBit) {
  struct Case {
    int32_t flags;
    bool unicode, discardable, nonDiscardable;
  } cases[] = {
      // 0x02, the licence check, is not among the flags moduleinfo.json names.
      {0x00, false, false, false}, {0x10, true, false, false},  {0x01, false, true, false},
      {0x08, false, false, true},  {0x02, false, false, false},
  };
  for (const Case& c : cases) {
    const Json v = parsed(moduleInfoJson("M", {"v", "", "", c.flags}, {}));
    const Json& flags = *v.member("Factory Info")->member("Flags");
    EXPECT_EQ(c.unicode, flags.member("Unicode")->boolean) << c.flags;
    EXPECT_EQ(c.discardable, flags.member("Classes Discardable")->boolean) << c.flags;
    EXPECT_EQ(c.nonDiscardable, flags.member("Component Non Discardable")->boolean) << c.flags;
    // Without classes the list must still be written, as an empty array.
    EXPECT_EQ(Json::Kind::kArray, v.member("Classes")->kind);
    EXPECT_TRUE(v.member("Classes")->items.empty());
  }
}

}  // namespace
}  // namespace vst3moduleinfo
