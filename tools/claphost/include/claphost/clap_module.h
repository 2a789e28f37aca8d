// A CLAP module loaded into this process: its entry, initialised on load
// and de-initialised on unload, and its plug-in factory with the
// descriptors of the plug-ins it offers.
#pragma once

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <memory>
#include <string>
#include <vector>

namespace claphost {

// A descriptor as read from the module; a text it left null is empty.
struct Descriptor {
  std::string id, name, vendor, url, version, description;
  std::vector<std::string> features;
};

class ClapModule {
 public:
  // Loads the module at path, checks its clap_entry, calls init(path) and
  // reads its factory's descriptors. On failure returns null and says why
  // in error. A module's init is for once per load: keep one ClapModule of
  // a file at a time.
  static std::unique_ptr<ClapModule> load(const std::string& path, std::string& error);
  // Calls the entry's deinit (once init has succeeded) and unloads the
  // module. Every plug-in made from it must be gone by then.
  ~ClapModule();

  ClapModule(const ClapModule&) = delete;
  ClapModule& operator=(const ClapModule&) = delete;

  // The file loaded, named when the plug-in crashes.
  const std::string& path() const { return path_; }
  clap_version_t entryVersion() const { return entryCopy_.clap_version; }
  const std::vector<Descriptor>& descriptors() const { return descriptors_; }
  // The factory's plug-in of id made for host, as the factory gives it
  // (unchecked), or null.
  const clap_plugin* createPlugin(const clap_host* host, const char* id) const;

  // For callers that drive the module themselves: the module's own entry
  // and factory, both checked.
  const clap_plugin_entry* entry() const { return entry_; }
  const clap_plugin_factory* factory() const { return factory_; }

 private:
  ClapModule(void* library, std::string path) : library_(library), path_(std::move(path)) {}
  bool readEntry(std::string& error);
  bool readDescriptors(std::string& error);

  void* library_;
  std::string path_;
  const clap_plugin_entry* entry_ = nullptr;
  clap_plugin_entry entryCopy_{};  // the functions checked to be code
  bool initialized_ = false;
  const clap_plugin_factory* factory_ = nullptr;
  clap_plugin_factory factoryCopy_{};
  std::vector<Descriptor> descriptors_;
};

// "1.1.1": a version as its three numbers.
std::string versionText(const clap_version_t& version);

}  // namespace claphost
