/*
 * Turns a factory's description and class list into the text of moduleinfo.json. moduleInfoJson
 * drives one JsonWriter from the outermost brace to the last, and the helpers append to that same
 * writer, so the order of calls is the order of members in the file. Nothing here loads a plug-in
 * or touches the disk.
 */
#include "vst3moduleinfo/module_info.h"

#include <cstdint>

#include "json_writer.h"

namespace vst3moduleinfo {
namespace {

// The factory flags moduleinfo.json names, as bits of the factory info's
// flags (the licence check bit it leaves out).
struct FactoryFlag {
  int32_t bit;
  const char* name;
};
// The table's order is the order in the file. Flags of 17 (16 + 1) give true for Unicode and
// Classes Discardable, and false for Component Non Discardable.
constexpr FactoryFlag kFactoryFlags[] = {
    {1 << 4, "Unicode"},
    {1 << 0, "Classes Discardable"},
    {1 << 3, "Component Non Discardable"},
};

// "Fx|Filter" as its parts, without empty ones.
std::vector<std::string> subCategoryList(const std::string& joined) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  // In "Fx|Filter" the bar is at 2 and the end at 9, giving Fx and Filter; start then becomes 10
  // and the loop ends. An empty text gives no parts.
  while (start <= joined.size()) {
    std::string::size_type end = joined.find('|', start);
    if (end == std::string::npos) end = joined.size();
    if (end > start) parts.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

void member(JsonWriter& w, const char* key, const std::string& text) {
  w.key(key);
  w.string(text);
}

void writeClass(JsonWriter& w, const vst3host::ClassInfo& c) {
  w.beginObject();
  member(w, "CID", vst3host::classIdText(c.id));
  member(w, "Category", c.category);
  member(w, "Name", c.name);
  member(w, "Vendor", c.vendor);
  member(w, "Version", c.version);
  member(w, "SDKVersion", c.sdkVersion);
  w.key("Sub Categories");
  w.beginArray();
  for (const std::string& part : subCategoryList(c.subCategories)) w.string(part);
  w.endArray();
  w.key("Class Flags");
  w.integer(c.flags);
  w.key("Cardinality");
  w.integer(c.cardinality);
  // Snapshot images would lie in the bundle; the factory names none.
  w.key("Snapshots");
  w.beginArray();
  w.endArray();
  w.endObject();
}

}  // namespace

std::string moduleInfoJson(const std::string& name, const vst3host::FactoryInfo& factory,
                           const std::vector<vst3host::ClassInfo>& classes) {
  JsonWriter w;
  w.beginObject();
  member(w, "Name", name);
  // The file's own version is taken from the first class; a factory without classes gives an empty
  // one.
  member(w, "Version", classes.empty() ? "" : classes.front().version);
  w.key("Factory Info");
  w.beginObject();
  member(w, "Vendor", factory.vendor);
  member(w, "URL", factory.url);
  member(w, "E-Mail", factory.email);
  w.key("Flags");
  w.beginObject();
  for (const FactoryFlag& flag : kFactoryFlags) {
    w.key(flag.name);
    w.boolean((factory.flags & flag.bit) != 0);
  }
  w.endObject();
  w.endObject();
  w.key("Classes");
  w.beginArray();
  for (const vst3host::ClassInfo& c : classes) writeClass(w, c);
  w.endArray();
  w.endObject();
  return w.text();
}

}  // namespace vst3moduleinfo
