// The built bundle's moduleinfo.json, where hosts look for it, says of the
// module exactly what the binary's factory says, through every class info.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "json_reader.h"
#include "vst3/utf16_text.h"
#include "vst3_host.h"

namespace vst3test {
namespace {

using kaltro_test::Json;

// The path must use forward slashes and end without one: the tests append "/Contents/..." to it
// and take what follows its last slash as the bundle's folder name.
const std::string kBundle = KALTRO_VST3_BUNDLE_PATH;

// The factory info's flags, by the names moduleinfo.json gives them.
const struct {
  const char* name;
  int32_t bit;
} kFactoryFlags[] = {{"Unicode", 0x10}, {"Classes Discardable", 0x01}, {"Component Non Discardable", 0x08}};

// The parameter is a reference to an array of exactly 64 units, so a text of another length does
// not compile. A text that cannot be converted comes back as a marker, which then fails the
// comparison with the JSON's text.
std::string ascii(const int16_t (&text)[64]) {
  char out[64];
  return vst3::fromUtf16Ascii(text, 64, out) ? out : "(not ASCII)";
}

// The id the CID's four words make, as V3_ID lays them out in this build.
bool idOfText(const std::string& cid, v3_tuid id) {
  // Checked before the conversion because std::stoul throws where it finds no digit and would
  // accept lower case or a shorter word. Eight hexadecimal digits are then sure to fit in 32 bits.
  if (cid.size() != 32 || cid.find_first_not_of("0123456789ABCDEF") != std::string::npos) return false;
  uint32_t w[4];
  for (int i = 0; i < 4; ++i) w[i] = static_cast<uint32_t>(std::stoul(cid.substr(8 * i, 8), nullptr, 16));
  const v3_tuid formed = V3_ID(w[0], w[1], w[2], w[3]);
  std::memcpy(id, formed, sizeof(v3_tuid));
  return true;
}

// The subcategories as the factory joins them.
std::string joined(const Json& parts) {
  // "Fx" and "Filter" give "Fx|Filter", and an empty array gives an empty text. An empty part is
  // reported because a leading one would vanish: "" and "Fx" would also give "Fx".
  std::string out;
  for (const Json& part : parts.items) {
    EXPECT_EQ(Json::Kind::kString, part.kind);
    EXPECT_FALSE(part.text.empty());
    out += (out.empty() ? "" : "|") + part.text;
  }
  return out;
}

// A file that cannot be read is reported here, and the caller gets a default Json, so no empty
// optional is dereferenced.
Json moduleInfo() {
  std::string error;
  const auto v = kaltro_test::readJsonFile(kBundle + "/Contents/Resources/moduleinfo.json", error);
  EXPECT_TRUE(v) << error;
  return v.value_or(Json{});
}

const std::string& text(const Json& object, const char* key) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kMissing = "(missing)";
  const Json* m = object.member(key);
  EXPECT_TRUE(m && m->kind == Json::Kind::kString) << key;
  // The check is repeated because EXPECT_TRUE records a failure and carries on, so m may still be
  // null here.
  return m && m->kind == Json::Kind::kString ? m->text : kMissing;
}

double number(const Json& object, const char* key) {
  const Json* m = object.member(key);
  EXPECT_TRUE(m && m->kind == Json::Kind::kNumber) << key;
  return m ? m->number : -1.0;
}

TEST(KaltroVst3ModuleInfo, LiesInTheBundleAndNamesIt) {
  // The binary the tests load is this bundle's.
  EXPECT_EQ(0u, std::string(KALTRO_VST3_BINARY).rfind(kBundle + "/Contents/", 0)) << KALTRO_VST3_BINARY;
  const Json v = moduleInfo();
  // The whole list is compared, so an extra key fails as well as a missing one.
  EXPECT_EQ((std::vector<std::string>{"Name", "Version", "Factory Info", "Classes"}), v.keys());
  // For a path ending in /Kaltro.vst3 the folder is "Kaltro.vst3", and without its last five
  // characters the Name must be "Kaltro".
  const std::string folder = kBundle.substr(kBundle.find_last_of('/') + 1);
  ASSERT_EQ(".vst3", folder.substr(folder.size() - 5));
  EXPECT_EQ(folder.substr(0, folder.size() - 5), text(v, "Name"));
}

TEST(KaltroVst3ModuleInfo, DescribesTheFactoryAsItDoes) {
  v3_plugin_factory_cpp** f = factory();
  v3_factory_info info;
  ASSERT_EQ(V3_OK, (*f)->v1.get_factory_info(f, &info));
  const Json v = moduleInfo();
  ASSERT_TRUE(v.member("Factory Info"));
  // This refers into v, so v must stay alive as long as fi and flags are used.
  const Json& fi = *v.member("Factory Info");
  EXPECT_EQ((std::vector<std::string>{"Vendor", "URL", "E-Mail", "Flags"}), fi.keys());
  // One side is a std::string, so EXPECT_EQ compares the characters; between two char arrays it
  // would compare addresses.
  EXPECT_EQ(info.vendor, text(fi, "Vendor"));
  EXPECT_EQ(info.url, text(fi, "URL"));
  EXPECT_EQ(info.email, text(fi, "E-Mail"));
  ASSERT_TRUE(fi.member("Flags"));
  const Json& flags = *fi.member("Flags");
  // The equal count, together with finding each name below, leaves no room for a flag the table
  // does not know.
  EXPECT_EQ(std::size(kFactoryFlags), flags.members.size());
  for (const auto& flag : kFactoryFlags) {
    const Json* m = flags.member(flag.name);
    ASSERT_TRUE(m && m->kind == Json::Kind::kBoolean) << flag.name;
    // The mask gives the bit's own value, so != 0 makes it a bool: flags of 0x10 would mean true
    // for "Unicode" and false for the other two.
    EXPECT_EQ((info.flags & flag.bit) != 0, m->boolean) << flag.name;
  }
}

TEST(KaltroVst3ModuleInfo, DescribesEveryClassAsTheFactoryDoes) {
  v3_plugin_factory_cpp** f = factory();
  const Json v = moduleInfo();
  ASSERT_TRUE(v.member("Classes"));
  const Json& classes = *v.member("Classes");
  ASSERT_EQ(Json::Kind::kArray, classes.kind);
  const int32_t count = (*f)->v1.num_classes(f);
  // An assertion that ends the test, since the loop indexes the JSON's items by the factory's
  // count.
  ASSERT_EQ(static_cast<size_t>(count), classes.items.size());
  for (int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE("class " + std::to_string(i));
    v3_class_info c1;
    v3_class_info_2 c2;
    v3_class_info_3 c3;
    ASSERT_EQ(V3_OK, (*f)->v1.get_class_info(f, i, &c1));
    ASSERT_EQ(V3_OK, (*f)->v2.get_class_info_2(f, i, &c2));
    ASSERT_EQ(V3_OK, (*f)->v3.get_class_info_utf16(f, i, &c3));
    const Json& c = classes.items[i];
    EXPECT_EQ((std::vector<std::string>{"CID", "Category", "Name", "Vendor", "Version", "SDKVersion", "Sub Categories",
                                        "Class Flags", "Cardinality", "Snapshots"}),
              c.keys());
    v3_tuid id;
    // An id that is refused leaves the array unset, so the test must stop before comparing it.
    ASSERT_TRUE(idOfText(text(c, "CID"), id)) << text(c, "CID") << " is not 32 upper-case hexadecimal digits";
    for (const uint8_t* got : {c1.class_id, c2.class_id, c3.class_id}) EXPECT_EQ(0, std::memcmp(id, got, 16));
    for (const char* category : {c1.category, c2.category, c3.category}) EXPECT_EQ(category, text(c, "Category"));
    // The third form holds its name in UTF-16, so all three are brought to std::string first; its
    // category is plain char and needs no conversion.
    for (const std::string& name : {std::string(c1.name), std::string(c2.name), ascii(c3.name)}) {
      EXPECT_EQ(name, text(c, "Name"));
    }
    EXPECT_EQ(c2.vendor, text(c, "Vendor"));
    EXPECT_EQ(ascii(c3.vendor), text(c, "Vendor"));
    EXPECT_EQ(c2.version, text(c, "Version"));
    EXPECT_EQ(ascii(c3.version), text(c, "Version"));
    EXPECT_EQ(c2.sdk_version, text(c, "SDKVersion"));
    EXPECT_EQ(ascii(c3.sdk_version), text(c, "SDKVersion"));
    // Kaltro's classes all carry the module's version.
    EXPECT_EQ(text(v, "Version"), text(c, "Version"));
    ASSERT_TRUE(c.member("Sub Categories"));
    EXPECT_EQ(Json::Kind::kArray, c.member("Sub Categories")->kind);
    EXPECT_EQ(c2.sub_categories, joined(*c.member("Sub Categories")));
    EXPECT_EQ(c3.sub_categories, joined(*c.member("Sub Categories")));
    // The JSON's number is a double, which holds every 32-bit integer exactly, so plain equality
    // is enough here and for the cardinality.
    EXPECT_EQ(c2.class_flags, number(c, "Class Flags"));
    EXPECT_EQ(c3.class_flags, number(c, "Class Flags"));
    for (const int32_t cardinality : {c1.cardinality, c2.cardinality, c3.cardinality}) {
      EXPECT_EQ(cardinality, number(c, "Cardinality"));
    }
    // The key must be there even though its array must be empty, so a missing one ends the test
    // before it is dereferenced.
    ASSERT_TRUE(c.member("Snapshots"));
    EXPECT_EQ(Json::Kind::kArray, c.member("Snapshots")->kind);
    EXPECT_TRUE(c.member("Snapshots")->items.empty());
  }
}

}  // namespace
}  // namespace vst3test
