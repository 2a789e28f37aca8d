#include "vsthost/plugin_module.h"

#include <vector>

#include "plugin_guard/binary_format.h"
#include "plugin_guard/foreign_memory.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vsthost {
namespace {

#if defined(_WIN32)
void* openModule(const std::string& path, std::string& error) {
  HMODULE handle = LoadLibraryA(path.c_str());
  if (!handle) {
    // Not only after ERROR_BAD_EXE_FORMAT: wine answers a Linux library
    // with ERROR_MOD_NOT_FOUND.
    const DWORD code = GetLastError();
    const std::string reason = plugin_guard::otherPlatformReason(path);
    error = !reason.empty() ? reason : "cannot load " + path + " (Windows error " + std::to_string(code) + ")";
  }
  return reinterpret_cast<void*>(handle);
}
void* findSymbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void closeModule(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* openModule(const std::string& path, std::string& error) {
  // A bare file name would make dlopen search the library path instead.
  const std::string where = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const std::string loader = dlerror();
    const std::string reason = plugin_guard::otherPlatformReason(path);
    error = !reason.empty() ? reason : "cannot load " + path + ": " + loader;
  }
  return handle;
}
void* findSymbol(void* handle, const char* name) { return dlsym(handle, name); }
void closeModule(void* handle) { dlclose(handle); }
#endif

}  // namespace

std::unique_ptr<PluginModule> PluginModule::load(const std::string& path, std::string& error,
                                                 const char* onlyEntry) {
  void* handle = openModule(path, error);
  if (!handle) return nullptr;
  const char* const standard[] = {"VSTPluginMain", "main"};
  const char* const only[] = {onlyEntry};
  for (const char* name : onlyEntry ? std::vector<const char*>(only, only + 1)
                                    : std::vector<const char*>(standard, standard + 2)) {
    if (void* symbol = findSymbol(handle, name)) {
      if (!plugin_guard::isCode(symbol)) {
        closeModule(handle);
        error = path + ": entry " + name + " is not code";
        return nullptr;
      }
      auto entry = reinterpret_cast<VstPluginMainProc>(symbol);
      return std::unique_ptr<PluginModule>(new PluginModule(handle, entry, name, path));
    }
  }
  closeModule(handle);
  error = path + (onlyEntry ? " does not export " + std::string(onlyEntry)
                            : std::string(" is no VST 2 plug-in: it exports neither VSTPluginMain nor main"));
  return nullptr;
}

PluginModule::PluginModule(void* handle, VstPluginMainProc entry, std::string entryName, std::string path)
    : handle_(handle), entry_(entry), entryName_(std::move(entryName)), path_(std::move(path)) {}

PluginModule::~PluginModule() { closeModule(handle_); }

}  // namespace vsthost
