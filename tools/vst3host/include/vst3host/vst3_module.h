// A VST 3 module loaded into this process: its binary, its entry and exit
// calls, and its factory with the classes it offers.
#pragma once

#include <travesty/factory.h>

#include <memory>
#include <string>
#include <vector>

namespace vst3host {

struct FactoryInfo {
  std::string vendor, url, email;
  int32_t flags = 0;
};

// A class as the factory describes it; the second part only from a factory
// that offers the longer class info.
struct ClassInfo {
  v3_tuid id{};
  int32_t cardinality = 0;
  std::string category, name;
  bool hasDetails = false;
  uint32_t flags = 0;
  std::string subCategories, vendor, version, sdkVersion;
};

class Vst3Module {
 public:
  // Loads the binary of the bundle at path (or path itself, see
  // bundleBinary), calls its module entry and gets its factory. On failure
  // returns null and says why in error.
  static std::unique_ptr<Vst3Module> load(const std::string& path, std::string& error);
  // A module whose classes are compiled into this program (as in the fuzz
  // targets): nothing to load, enter or unload, only its factory, of which
  // the module takes a reference of its own. name stands for the binary.
  static std::unique_ptr<Vst3Module> inProcess(v3_plugin_factory_cpp** factory, const std::string& name);
  // Lets go of the factory, calls the module's exit and unloads it.
  ~Vst3Module();

  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  // The binary loaded, named when the plug-in crashes.
  const std::string& binary() const { return binary_; }

  // For callers that drive the factory themselves; the module keeps its
  // reference.
  v3_plugin_factory_cpp** factory() const { return factory_; }
  FactoryInfo factoryInfo() const;
  std::vector<ClassInfo> classes() const;
  // The object of classId as iid, or null when the factory refuses or hands
  // out something that is no usable interface of entries functions.
  void** createInstance(const v3_tuid classId, const v3_tuid iid, std::size_t entries) const;

 private:
  Vst3Module(void* library, std::string binary) : library_(library), binary_(std::move(binary)) {}
  void takeFactory(v3_plugin_factory_cpp** factory);

  void* library_;  // null for a module in this program
  std::string binary_;
  v3_plugin_factory_cpp** factory_ = nullptr;
  bool hasFactory2_ = false;
};

// The id as 32 hexadecimal digits, as a plug-in's developer writes it.
std::string classIdText(const v3_tuid id);

}  // namespace vst3host
