/*
 * Opens a plug-in library, finds its entry function and wraps both in an object that closes the
 * library when destroyed. Until that object exists, load itself holds the handle, so each failing
 * path after opening closes it and sets the error before returning null.
 */
#include "vsthost/plugin_module.h"

#include <vector>

#include "plugin_guard/foreign_memory.h"
#include "plugin_guard/loaded_library.h"

namespace vsthost {

std::unique_ptr<PluginModule> PluginModule::load(const std::string& path, std::string& error,
                                                 const char* onlyEntry) {
  void* handle = plugin_guard::openLibrary(path, error);
  if (!handle) return nullptr;
  const char* const standard[] = {"VSTPluginMain", "main"};
  const char* const only[] = {onlyEntry};
  // The order matters: VSTPluginMain wins over main when both are exported. A given onlyEntry
  // replaces both names.
  for (const char* name : onlyEntry ? std::vector<const char*>(only, only + 1)
                                    : std::vector<const char*>(standard, standard + 2)) {
    if (void* symbol = plugin_guard::librarySymbol(handle, name)) {
      // A symbol that is not code ends the search; the next name is not tried.
      if (!plugin_guard::isCode(symbol)) {
        plugin_guard::closeLibrary(handle);
        error = path + ": entry " + name + " is not code";
        return nullptr;
      }
      auto entry = reinterpret_cast<VstPluginMainProc>(symbol);
      // From here the module owns the handle.
      return std::unique_ptr<PluginModule>(new PluginModule(handle, entry, name, path));
    }
  }
  plugin_guard::closeLibrary(handle);
  error = path + (onlyEntry ? " does not export " + std::string(onlyEntry)
                            : std::string(" is no VST 2 plug-in: it exports neither VSTPluginMain nor main"));
  return nullptr;
}

PluginModule::PluginModule(void* handle, VstPluginMainProc entry, std::string entryName, std::string path)
    : handle_(handle), entry_(entry), entryName_(std::move(entryName)), path_(std::move(path)) {}

// The entry must not be called once its module is gone.
PluginModule::~PluginModule() { plugin_guard::closeLibrary(handle_); }

}  // namespace vsthost
