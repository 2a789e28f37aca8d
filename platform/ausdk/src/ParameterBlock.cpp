/*
 * Turns groups of parameter values into a flat byte block and back. Each group is a header of
 * three words, followed by an ID and a value for each parameter. Words are 32 bits with the high
 * byte first, so the block does not depend on the machine's byte order.
 */
#include "ausdk/ParameterBlock.h"

#include <cstring>

namespace ausdk {
namespace {

constexpr std::size_t kGroupHeaderBytes = 12;  // scope, element, count
constexpr std::size_t kParameterBytes = 8;     // id, value

void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
  out.push_back(static_cast<std::uint8_t>(word >> 24));
  out.push_back(static_cast<std::uint8_t>(word >> 16));
  out.push_back(static_cast<std::uint8_t>(word >> 8));
  out.push_back(static_cast<std::uint8_t>(word));
}

// All four bytes from at onwards must lie inside the block; ReadParameterBlock makes sure of that
// before each use.
std::uint32_t WordAt(const std::vector<std::uint8_t>& block, std::size_t at) {
  return (std::uint32_t{block[at]} << 24) | (std::uint32_t{block[at + 1]} << 16) |
         (std::uint32_t{block[at + 2]} << 8) | std::uint32_t{block[at + 3]};
}

}  // namespace

std::vector<std::uint8_t> WriteParameterBlock(const std::vector<SavedParameterGroup>& groups) {
  std::vector<std::uint8_t> out;
  for (const SavedParameterGroup& g : groups) {
    AppendWord(out, g.scope);
    AppendWord(out, g.element);
    AppendWord(out, static_cast<std::uint32_t>(g.parameters.size()));
    for (const SavedParameter& p : g.parameters) {
      std::uint32_t bits;
      // Copies the float's bit pattern, so the value comes back exactly, with no rounding.
      std::memcpy(&bits, &p.value, sizeof bits);
      AppendWord(out, p.id);
      AppendWord(out, bits);
    }
  }
  return out;
}

std::optional<std::vector<SavedParameterGroup>> ReadParameterBlock(const std::vector<std::uint8_t>& block) {
  std::vector<SavedParameterGroup> groups;
  std::size_t at = 0;
  while (at < block.size()) {
    if (block.size() - at < kGroupHeaderBytes) return std::nullopt;
    SavedParameterGroup g{WordAt(block, at), WordAt(block, at + 4), {}};
    const std::uint64_t count = WordAt(block, at + 8);
    at += kGroupHeaderBytes;
    // The count is checked against what is left before anything is sized by it.
    if (count > (block.size() - at) / kParameterBytes) return std::nullopt;
    g.parameters.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i, at += kParameterBytes) {
      const std::uint32_t bits = WordAt(block, at + 4);
      SavedParameter p{WordAt(block, at), 0.0f};
      std::memcpy(&p.value, &bits, sizeof bits);
      g.parameters.push_back(p);
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

}  // namespace ausdk
