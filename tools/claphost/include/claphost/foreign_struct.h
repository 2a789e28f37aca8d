// Copies of the structs and texts a CLAP module hands its host, made before
// the host reads through them or calls what they hold, so that a bad
// pointer is refused instead of followed.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "plugin_guard/foreign_memory.h"

namespace claphost {

// A copy of the T at address, if all of it is readable.
template <class T>
bool copyForeign(const void* address, T& copy) {
  return plugin_guard::copyIfReadable(address, &copy, sizeof copy);
}

// Whether every one of the functions lies in code (none is null).
bool allCode(std::initializer_list<const void*> functions);

// A function pointer as the address allCode checks.
template <class F>
const void* codeAddress(F function) {
  return reinterpret_cast<const void*>(function);
}

// The text at address, up to its terminator or kMostTextBytes: empty when
// address is null, nothing when the text is not readable.
inline constexpr std::size_t kMostTextBytes = 64 * 1024;
std::optional<std::string> foreignText(const char* address);

}  // namespace claphost
