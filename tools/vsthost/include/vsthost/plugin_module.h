// A VST 2 plug-in binary loaded into this process, and its entry point.
#pragma once

#include <memory>
#include <string>

#include "vst2/aeffect.h"

namespace vsthost {

class PluginModule {
 public:
  // Loads the binary at path and finds VSTPluginMain, or else main; or only
  // onlyEntry, if given. On failure returns null and says why in error.
  static std::unique_ptr<PluginModule> load(const std::string& path, std::string& error,
                                            const char* onlyEntry = nullptr);
  ~PluginModule();

  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  VstPluginMainProc entry() const { return entry_; }
  const std::string& entryName() const { return entryName_; }
  const std::string& path() const { return path_; }

 private:
  PluginModule(void* handle, VstPluginMainProc entry, std::string entryName, std::string path);

  void* handle_;
  VstPluginMainProc entry_;
  std::string entryName_;
  std::string path_;
};

}  // namespace vsthost
