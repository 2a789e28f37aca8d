/*
 * Opens a plug-in's binary, starts it and takes its factory, through which it then lists classes
 * and makes objects. load hands the opened library to a Vst3Module before it looks up any symbol,
 * so the destructor unloads it on each later failure. inProcess has no library and keeps only a
 * factory. Calls into a loaded plug-in stand in the scope of a PluginCall that names them for the
 * crash report.
 */
#include "vst3host/vst3_module.h"

#include <cstdio>
#include <cstring>

#include "plugin_guard/crash_report.h"
#include "plugin_guard/foreign_memory.h"
#include "plugin_guard/loaded_library.h"
#include "vst3host/bundle_binary.h"
#include "vst3host/foreign_interface.h"

namespace vst3host {
namespace {

#if defined(_WIN32)
const char kEntryName[] = "InitDll";
const char kExitName[] = "ExitDll";
using ModuleEntry = bool (*)();
#else
const char kEntryName[] = "ModuleEntry";
const char kExitName[] = "ModuleExit";
using ModuleEntry = bool (*)(void*);
#endif
using ModuleExit = bool (*)();
using GetPluginFactory = v3_plugin_factory_cpp**(V3_API*)();

// Counts funknown's three entries and the four of the basic factory, 7 in all; the second version
// adds one more. The size of v3_plugin_factory_cpp would not do, as it also covers the later
// versions, which a basic factory's vtable does not have.
constexpr std::size_t kFactoryEntries = (sizeof(v3_funknown) + sizeof(v3_plugin_factory)) / sizeof(void*);
constexpr std::size_t kFactory2Entries = kFactoryEntries + sizeof(v3_plugin_factory_2) / sizeof(void*);

}  // namespace

// The text is the four 32-bit words the id was made from, the same in every
// build: COM-compatible builds lay the first two words' bytes out in another
// order.
std::string classIdText(const v3_tuid id) {
#if V3_COM_COMPAT
  // In the first word, stored bytes 78 56 34 12 are printed as 12345678; the second word is turned
  // around in two halves of two bytes each.
  constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
#else
  constexpr int kOrder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
#endif
  // Room for 32 digits and a terminator; each round's terminator is overwritten by the next
  // round's digits.
  char text[33];
  for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02X", id[kOrder[i]]);
  return text;
}

std::unique_ptr<Vst3Module> Vst3Module::load(const std::string& path, std::string& error) {
  const std::string binary = bundleBinary(path, error);
  if (binary.empty()) return nullptr;
  void* library = plugin_guard::openLibrary(binary, error);
  if (!library) return nullptr;
  std::unique_ptr<Vst3Module> module(new Vst3Module(library, binary));
  const char* plugin = module->binary_.c_str();
  void* get = plugin_guard::librarySymbol(library, "GetPluginFactory");
  if (!get) {
    error = binary + " is no VST 3 plug-in: it does not export GetPluginFactory";
    return nullptr;
  }
  void* entry = plugin_guard::librarySymbol(library, kEntryName);
  // An exported name can also be data, which would crash when called, so both are checked before
  // either runs. A missing module entry is allowed and skipped.
  for (const auto& [symbol, name] : {std::pair{get, "GetPluginFactory"}, std::pair{entry, kEntryName}}) {
    if (symbol && !plugin_guard::isCode(symbol)) {
      error = binary + ": entry " + name + " is not code";
      return nullptr;
    }
  }
  if (entry) {
    const plugin_guard::PluginCall call(plugin, kEntryName);
#if defined(_WIN32)
    const bool started = reinterpret_cast<ModuleEntry>(entry)();
#else
    const bool started = reinterpret_cast<ModuleEntry>(entry)(library);
#endif
    if (!started) {
      error = binary + ": " + kEntryName + " failed";
      return nullptr;
    }
  }
  v3_plugin_factory_cpp** factory;
  {
    // The factory is fetched only after the module's entry has run, as VST 3 asks for.
    const plugin_guard::PluginCall call(plugin, "GetPluginFactory");
    factory = reinterpret_cast<GetPluginFactory>(get)();
  }
  if (!isUsableInterface(factory, kFactoryEntries)) {
    error = binary + ": GetPluginFactory returned no usable factory";
    return nullptr;
  }
  // The pointer is stored only once it has passed the check, so the destructor never calls unref
  // through an unusable one.
  module->takeFactory(factory);
  return module;
}

std::unique_ptr<Vst3Module> Vst3Module::inProcess(v3_plugin_factory_cpp** factory, const std::string& name) {
  std::unique_ptr<Vst3Module> module(new Vst3Module(nullptr, name));
  (*factory)->ref(factory);
  module->takeFactory(factory);
  return module;
}

void Vst3Module::takeFactory(v3_plugin_factory_cpp** factory) {
  factory_ = factory;
  const char* plugin = binary_.c_str();
  void* factory2 = nullptr;
  {
    const plugin_guard::PluginCall call(plugin, "factory.query_interface");
    if ((*factory)->query_interface(factory, v3_plugin_factory_2_iid, &factory2) != V3_OK) factory2 = nullptr;
  }
  // The query added a reference, which is given back here; only the answer to whether the second
  // version is usable is kept.
  if (factory2) {
    hasFactory2_ = isUsableInterface(factory2, kFactory2Entries);
    const plugin_guard::PluginCall call(plugin, "factory.unref");
    (*static_cast<v3_plugin_factory_cpp**>(factory2))->unref(factory2);
  }
}

Vst3Module::~Vst3Module() {
  const char* plugin = binary_.c_str();
  // The factory's code lies in the library, so it is released before the module's exit is called,
  // and the library is closed last.
  if (factory_) {
    const plugin_guard::PluginCall call(plugin, "factory.unref");
    (*factory_)->unref(factory_);
  }
  if (!library_) return;
  if (void* exit = plugin_guard::librarySymbol(library_, kExitName); exit && plugin_guard::isCode(exit)) {
    const plugin_guard::PluginCall call(plugin, kExitName);
    reinterpret_cast<ModuleExit>(exit)();
  }
  plugin_guard::closeLibrary(library_);
}

FactoryInfo Vst3Module::factoryInfo() const {
  v3_factory_info raw{};
  {
    const plugin_guard::PluginCall call(binary_.c_str(), "factory.get_factory_info");
    if ((*factory_)->v1.get_factory_info(factory_, &raw) != V3_OK) return {};
  }
  return {plugin_guard::field(raw.vendor), plugin_guard::field(raw.url), plugin_guard::field(raw.email), raw.flags};
}

std::vector<ClassInfo> Vst3Module::classes() const {
  const char* plugin = binary_.c_str();
  int32_t count;
  {
    const plugin_guard::PluginCall call(plugin, "factory.num_classes");
    count = (*factory_)->v1.num_classes(factory_);
  }
  std::vector<ClassInfo> found;
  for (int32_t i = 0; i < count; ++i) {
    ClassInfo info;
    v3_class_info raw{};
    {
      const plugin_guard::PluginCall call(plugin, "factory.get_class_info");
      // A class the factory will not describe is left out, so a position in the result need not be
      // the factory's index.
      if ((*factory_)->v1.get_class_info(factory_, i, &raw) != V3_OK) continue;
    }
    std::memcpy(info.id, raw.class_id, sizeof info.id);
    info.cardinality = raw.cardinality;
    info.category = plugin_guard::field(raw.category);
    info.name = plugin_guard::field(raw.name);
    v3_class_info_2 details{};
    if (hasFactory2_) {
      const plugin_guard::PluginCall call(plugin, "factory.get_class_info_2");
      // If this fails, the class is still listed, with what the shorter call gave.
      info.hasDetails = (*factory_)->v2.get_class_info_2(factory_, i, &details) == V3_OK;
    }
    if (info.hasDetails) {
      info.flags = details.class_flags;
      info.subCategories = plugin_guard::field(details.sub_categories);
      info.vendor = plugin_guard::field(details.vendor);
      info.version = plugin_guard::field(details.version);
      info.sdkVersion = plugin_guard::field(details.sdk_version);
    }
    found.push_back(info);
  }
  return found;
}

void** Vst3Module::createInstance(const v3_tuid classId, const v3_tuid iid, std::size_t entries) const {
  void* instance = nullptr;
  {
    const plugin_guard::PluginCall call(binary_.c_str(), "factory.create_instance");
    if ((*factory_)->v1.create_instance(factory_, classId, iid, &instance) != V3_OK) return nullptr;
  }
  // An object that passes carries a reference which the caller has to release.
  return isUsableInterface(instance, entries) ? static_cast<void**>(instance) : nullptr;
}

}  // namespace vst3host
