// A plug-in's flag word as kaltro-vsthost prints it: the names of the bits
// it knows, then any others in hex, or "none".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct Flag {
  uint32_t bit;
  const char* name;
};

template <std::size_t N>
std::string flagNames(uint32_t flags, const Flag (&known)[N]) {
  std::string names;
  uint32_t rest = flags;
  for (const Flag& f : known) {
    if (flags & f.bit) names += std::string(names.empty() ? "" : " ") + f.name;
    rest &= ~f.bit;
  }
  if (rest) {
    char other[24];
    std::snprintf(other, sizeof other, "other:0x%X", static_cast<unsigned>(rest));
    names += (names.empty() ? "" : " ") + std::string(other);
  }
  return names.empty() ? "none" : names;
}
