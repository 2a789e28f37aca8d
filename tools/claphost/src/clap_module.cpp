/*
 * Loads a CLAP module and brings it to the point where plug-ins can be made from it. load opens
 * the library, readEntry checks and initialises the entry and fetches the factory, and
 * readDescriptors copies the descriptors into the host's own strings; createPlugin relies on the
 * checked factory. Calls go to the functions in the checked copies, while the factory is passed
 * its original address. A PluginCall stands around each call to the entry or factory, naming it
 * for a crash message.
 */
#include "claphost/clap_module.h"

#include "claphost/foreign_struct.h"
#include "plugin_guard/crash_report.h"
#include "plugin_guard/loaded_library.h"

namespace claphost {
namespace {

// More than any module offers: a count above these is garbage, not a list
// to walk.
constexpr uint32_t kMostPlugins = 4096;
constexpr std::size_t kMostFeatures = 256;

// A null address counts as read and gives empty text; on unreadable memory text keeps what it had.
bool readText(const char* address, std::string& text) {
  const auto read = foreignText(address);
  if (read) text = *read;
  return read.has_value();
}

}  // namespace

std::string versionText(const clap_version_t& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.revision);
}

std::unique_ptr<ClapModule> ClapModule::load(const std::string& path, std::string& error) {
  void* library = plugin_guard::openLibrary(path, error);
  if (!library) return nullptr;
  // From here the object owns the library, so a failed step below closes it through the
  // destructor.
  std::unique_ptr<ClapModule> module(new ClapModule(library, path));
  if (!module->readEntry(error) || !module->readDescriptors(error)) return nullptr;
  return module;
}

bool ClapModule::readEntry(std::string& error) {
  const void* symbol = plugin_guard::librarySymbol(library_, "clap_entry");
  if (!symbol) {
    error = path_ + " is no CLAP module: it does not export clap_entry";
    return false;
  }
  if (!copyForeign(symbol, entryCopy_)) {
    error = path_ + ": clap_entry is not readable memory";
    return false;
  }
  // Versions 0.x came before the interface was fixed; a later major
  // version may have changed it.
  const clap_version_t v = entryCopy_.clap_version;
  // With a CLAP_VERSION_MAJOR of 1, an entry of major version 1 passes whatever its minor number,
  // while 0 and 2 are refused.
  if (!clap_version_is_compatible(v) || v.major > CLAP_VERSION_MAJOR) {
    error = path_ + ": clap_entry is for CLAP " + versionText(v) + "; this host takes CLAP " +
            std::to_string(CLAP_VERSION_MAJOR) + ".x";
    return false;
  }
  // deinit is checked before init runs, because the destructor will call it once init has
  // succeeded.
  if (!allCode({codeAddress(entryCopy_.init), codeAddress(entryCopy_.deinit), codeAddress(entryCopy_.get_factory)})) {
    error = path_ + ": clap_entry's init, deinit and get_factory are not all code";
    return false;
  }
  entry_ = static_cast<const clap_plugin_entry*>(symbol);
  {
    const plugin_guard::PluginCall call(path_.c_str(), "clap_entry.init");
    // The result decides whether the destructor calls deinit: CLAP wants none after an init that
    // returned false.
    initialized_ = entryCopy_.init(path_.c_str());
  }
  if (!initialized_) {
    error = path_ + ": clap_entry.init failed";
    return false;
  }
  const void* factory;
  {
    const plugin_guard::PluginCall call(path_.c_str(), "clap_entry.get_factory");
    factory = entryCopy_.get_factory(CLAP_PLUGIN_FACTORY_ID);
  }
  if (!factory) {
    error = path_ + " offers no plug-in factory";
    return false;
  }
  if (!copyForeign(factory, factoryCopy_) ||
      !allCode({codeAddress(factoryCopy_.get_plugin_count), codeAddress(factoryCopy_.get_plugin_descriptor),
                codeAddress(factoryCopy_.create_plugin)})) {
    error = path_ + ": clap_entry.get_factory returned no usable plug-in factory";
    return false;
  }
  factory_ = static_cast<const clap_plugin_factory*>(factory);
  return true;
}

bool ClapModule::readDescriptors(std::string& error) {
  const char* plugin = path_.c_str();
  uint32_t count;
  {
    const plugin_guard::PluginCall call(plugin, "factory.get_plugin_count");
    count = factoryCopy_.get_plugin_count(factory_);
  }
  if (count > kMostPlugins) {
    error = path_ + ": the factory claims " + std::to_string(count) + " plug-ins";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const clap_plugin_descriptor* address;
    {
      const plugin_guard::PluginCall call(plugin, "factory.get_plugin_descriptor");
      address = factoryCopy_.get_plugin_descriptor(factory_, i);
    }
    const std::string which = path_ + ": plug-in " + std::to_string(i) + " of " + std::to_string(count);
    clap_plugin_descriptor raw{};
    if (!address || !copyForeign(address, raw)) {
      error = which + " has no readable descriptor";
      return false;
    }
    Descriptor d;
    const bool texts = readText(raw.id, d.id) && readText(raw.name, d.name) && readText(raw.vendor, d.vendor) &&
                       readText(raw.url, d.url) && readText(raw.version, d.version) &&
                       readText(raw.description, d.description);
    // A null id also ends up empty, and without an id the factory could not be asked for this
    // plug-in. The other texts may be empty.
    if (!texts || d.id.empty()) {
      error = which + ": its descriptor's texts are not readable, or its id is empty";
      return false;
    }
    // Walks to the null pointer that ends the list, copying each slot before looking at it. A null
    // raw.features skips the copy, leaves feature null and so gives an empty list.
    for (const char* const* at = raw.features;; ++at) {
      const char* feature = nullptr;
      if (at && !copyForeign(at, feature)) {
        error = which + " (" + d.id + "): its features are no readable list that ends";
        return false;
      }
      if (!feature) break;
      // Tested after the terminator, so 256 features followed by null pass and a 257th is refused.
      if (d.features.size() == kMostFeatures) {
        error = which + " (" + d.id + "): its features are no readable list that ends";
        return false;
      }
      std::string text;
      if (!readText(feature, text)) {
        error = which + " (" + d.id + "): a feature is no readable text";
        return false;
      }
      d.features.push_back(text);
    }
    descriptors_.push_back(std::move(d));
  }
  return true;
}

const clap_plugin* ClapModule::createPlugin(const clap_host* host, const char* id) const {
  const plugin_guard::PluginCall call(path_.c_str(), "factory.create_plugin");
  return factoryCopy_.create_plugin(factory_, host, id);
}

ClapModule::~ClapModule() {
  // deinit has to run before the library is closed, while its code is still loaded. After a
  // failure ahead of init only the closing is left to do.
  if (initialized_) {
    const plugin_guard::PluginCall call(path_.c_str(), "clap_entry.deinit");
    entryCopy_.deinit();
  }
  plugin_guard::closeLibrary(library_);
}

}  // namespace claphost
