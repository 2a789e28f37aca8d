// The saved state of every plug-in form: the three parameter values as
// little-endian IEEE floats, A, B, C, 12 bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "kaltro/params.h"

namespace kaltro {

inline constexpr int kStateChunkSize = kNumParams * 4;

// Restored values are pinned into [0, 1]; a NaN stays NaN.
inline float pinnedToUnit(float value) {
  if (value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

inline void writeStateChunk(const float (&values)[kNumParams], unsigned char (&bytes)[kStateChunkSize]) {
  for (int i = 0; i < kNumParams; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(bits >> (8 * b));
  }
}

// The values a chunk restores, each pinned.
inline void readStateChunk(const unsigned char (&bytes)[kStateChunkSize], float (&values)[kNumParams]) {
  for (int i = 0; i < kNumParams; ++i) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    values[i] = pinnedToUnit(value);
  }
}

}  // namespace kaltro
