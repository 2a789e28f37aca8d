// The "data" block of a saved state: for each scope and element that has
// parameters, the big-endian 32-bit words scope, element and parameter
// count, then each parameter's id and the bits of its float value.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ausdk/AudioUnitProperties.h"

namespace ausdk {

struct SavedParameter {
  AudioUnitParameterID id;
  AudioUnitParameterValue value;
};

struct SavedParameterGroup {
  AudioUnitScope scope;
  AudioUnitElement element;
  std::vector<SavedParameter> parameters;
};

std::vector<std::uint8_t> WriteParameterBlock(const std::vector<SavedParameterGroup>& groups);

// nullopt for a block that ends inside a group or holds fewer parameters
// than a group's count claims: nothing past the block's end is read.
std::optional<std::vector<SavedParameterGroup>> ReadParameterBlock(const std::vector<std::uint8_t>& block);

}  // namespace ausdk
