/*
 * Checks the property list's XML writer and reader together, then the reader alone. A dictionary
 * built in memory is written, read back and written again; fixed text is read and its values
 * compared; and broken or unsupported text has to give an empty optional, not a partial list. The
 * first two tests assert the optional before any lookup, because the lookups dereference it.
 */
#include "ausdk/PropertyListXML.h"

#include <gtest/gtest.h>

#include <limits>

namespace ausdk {
namespace {

TEST(PropertyListXML, RoundTripsEveryKind) {
  PropertyList inner = PropertyList::Array();
  // The minimum has no positive counterpart in 64 bits, so a reader that parses the digits first
  // and negates afterwards would overflow here.
  inner.Append(PropertyList::Integer(std::numeric_limits<std::int64_t>::min()));
  inner.Append(PropertyList::Integer(std::numeric_limits<std::int64_t>::max()));
  inner.Append(PropertyList::Dictionary());
  PropertyList dict = PropertyList::Dictionary();
  dict.Set("text & <markup>", PropertyList::String("a < b && c > \"d\" 'e'"));
  dict.Set("empty", PropertyList::String(""));
  dict.Set("list", inner);
  for (std::size_t n = 0; n < 6; ++n) {  // every base64 tail length
    std::vector<std::uint8_t> bytes;
    // Steps down by 37 from 255, giving 255, 218, 181, 144, 107: the FF DA B5 90 6B expected of
    // data5 below.
    for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(0xFF - 37 * i));
    dict.Set("data" + std::to_string(n), PropertyList::Data(bytes));
  }

  const std::optional<PropertyList> read = ReadPropertyListXML(WritePropertyListXML(dict));
  ASSERT_TRUE(read);
  // Equal texts alone would not show a value the writer itself drops, so the checks after this one
  // compare with the original values.
  EXPECT_EQ(WritePropertyListXML(dict), WritePropertyListXML(*read));
  EXPECT_EQ("a < b && c > \"d\" 'e'", *read->Find("text & <markup>")->AsString());
  EXPECT_EQ(std::numeric_limits<std::int64_t>::min(), *read->Find("list")->Items()[0].AsInteger());
  EXPECT_EQ((std::vector<std::uint8_t>{0xFF, 0xDA, 0xB5, 0x90, 0x6B}), *read->Find("data5")->AsData());
}

TEST(PropertyListXML, ReadsTheTextFormAsOthersWriteIt) {
  const char* text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n"
      "<plist version=\"1.0\"><dict>\r\n\t<key>n</key><integer>-42</integer>"
      "<key>d</key><data>\n  AAEC\n  Aw==\n</data><key>s</key><string/><key>a</key><array/></dict></plist>\n";
  const std::optional<PropertyList> read = ReadPropertyListXML(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(-42, *read->Find("n")->AsInteger());
  // AAEC decodes to 0, 1, 2 and Aw== to 3, so the line breaks and spaces around the groups must be
  // skipped.
  EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 2, 3}), *read->Find("d")->AsData());
  EXPECT_EQ("", *read->Find("s")->AsString());
  EXPECT_EQ(PropertyList::Kind::Array, read->Find("a")->kind());
}

TEST(PropertyListXML, RefusesWhatIsNotAWellFormedList) {
  const std::string wrap = "<plist version=\"1.0\">";
  std::string deep = wrap;
  // Refusal must come from a depth limit, before the nesting can exhaust the stack.
  for (int i = 0; i < 100000; ++i) deep += "<array>";
  // The overflow case is one past the 64-bit maximum. AAA carries 18 bits, two bytes and a
  // remainder, and lacks the = that would complete its group of four.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no plist element", "<dict></dict>"},
      {"unclosed dict", wrap + "<dict><key>a</key><integer>1</integer>"},
      {"cut in a tag", wrap + "<dict><key>a</key><integ"},
      {"key without value", wrap + "<dict><key>a</key></dict></plist>"},
      {"value without key", wrap + "<dict><integer>1</integer></dict></plist>"},
      {"mismatched close", wrap + "<string>a</integer></plist>"},
      {"unknown entity", wrap + "<string>&nbsp;</string></plist>"},
      {"unsupported kind", wrap + "<real>1.5</real></plist>"},
      {"integer overflow", wrap + "<integer>9223372036854775808</integer></plist>"},
      {"integer not a number", wrap + "<integer>12a</integer></plist>"},
      {"lone sign", wrap + "<integer>-</integer></plist>"},
      {"bad base64 character", wrap + "<data>AA*A</data></plist>"},
      {"base64 one sextet short", wrap + "<data>AAA</data></plist>"},
      {"base64 data after padding", wrap + "<data>AA==AA==</data></plist>"},
      {"two values", wrap + "<string/><string/></plist>"},
      {"trailing text", wrap + "<string/></plist>x"},
      {"nested too deep", deep},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadPropertyListXML(c.text)) << c.what;
}

}  // namespace
}  // namespace ausdk
