// The saved state of every plug-in form: the three parameter values as
// little-endian IEEE floats, A, B, C, 12 bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "kaltro/params.h"
#include "kaltro/unit_pin.h"

namespace kaltro {

inline constexpr int kStateChunkSize = kNumParams * 4;

inline void writeStateChunk(const float (&values)[kNumParams], unsigned char (&bytes)[kStateChunkSize]) {
  for (int i = 0; i < kNumParams; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(bits >> (8 * b));
  }
}

// The values a chunk restores, each pinned (kaltro/unit_pin.h).
inline void readStateChunk(const unsigned char (&bytes)[kStateChunkSize], float (&values)[kNumParams]) {
  for (int i = 0; i < kNumParams; ++i) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
    bits = pinnedBitsToUnit(bits);
    std::memcpy(&values[i], &bits, sizeof bits);
  }
}

}  // namespace kaltro
