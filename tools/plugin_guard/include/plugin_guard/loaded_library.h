// Loading a plug-in binary into this process, with a reason that says what
// the file is when the loader refuses it.
#pragma once

#include <string>

namespace plugin_guard {

// The library's handle, or null with the reason in error: the file's other
// platform (otherPlatformReason) if that is why, else the loader's answer.
void* openLibrary(const std::string& path, std::string& error);
void* librarySymbol(void* library, const char* name);
void closeLibrary(void* library);

}  // namespace plugin_guard
