/*
 * Wraps the system's loader, LoadLibrary or dlopen, behind one opaque handle that openLibrary
 * gives and the other two functions take. The file's header is examined only after the loader has
 * refused it.
 */
#include "plugin_guard/loaded_library.h"

#include "plugin_guard/binary_format.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace plugin_guard {

#if defined(_WIN32)
void* openLibrary(const std::string& path, std::string& error) {
  HMODULE handle = LoadLibraryA(path.c_str());
  if (!handle) {
    // Not only after ERROR_BAD_EXE_FORMAT: wine answers a Linux library
    // with ERROR_MOD_NOT_FOUND.
    const DWORD code = GetLastError();
    // Reads the file, which may change the thread's last error, so the code is fetched before.
    const std::string reason = otherPlatformReason(path);
    error = !reason.empty() ? reason : "cannot load " + path + " (Windows error " + std::to_string(code) + ")";
  }
  return reinterpret_cast<void*>(handle);
}
void* librarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
#else
void* openLibrary(const std::string& path, std::string& error) {
  // A bare file name would make dlopen search the library path instead.
  const std::string where = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes an unresolved symbol fail here, with a reason, instead of at a later call into
  // the plug-in; RTLD_LOCAL keeps its symbols from serving libraries loaded later.
  void* handle = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Copied at once, since dlerror's text may not outlast the next loader call.
    const std::string loader = dlerror();
    const std::string reason = otherPlatformReason(path);
    error = !reason.empty() ? reason : "cannot load " + path + ": " + loader;
  }
  return handle;
}
void* librarySymbol(void* library, const char* name) { return dlsym(library, name); }
void closeLibrary(void* library) { dlclose(library); }
#endif

}  // namespace plugin_guard
