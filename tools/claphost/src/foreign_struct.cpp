#include "claphost/foreign_struct.h"

#include <cstdint>
#include <cstring>

namespace claphost {

bool allCode(std::initializer_list<const void*> functions) {
  for (const void* f : functions) {
    if (!plugin_guard::isCode(f)) return false;
  }
  return true;
}

std::optional<std::string> foreignText(const char* address) {
  if (!address) return std::string();
  // Read up to each page's end at a time: a text near the end of its
  // mapping has nothing readable after it.
  constexpr std::uintptr_t kPage = 4096;
  std::string text;
  auto at = reinterpret_cast<std::uintptr_t>(address);
  char chunk[kPage];
  while (text.size() < kMostTextBytes) {
    const std::size_t size = static_cast<std::size_t>(kPage - at % kPage);
    if (!plugin_guard::copyIfReadable(reinterpret_cast<const void*>(at), chunk, size)) return std::nullopt;
    const void* end = std::memchr(chunk, 0, size);
    if (end) {
      text.append(chunk, static_cast<std::size_t>(static_cast<const char*>(end) - chunk));
      return text;
    }
    text.append(chunk, size);
    at += size;
  }
  text.resize(kMostTextBytes);
  return text;
}

}  // namespace claphost
