// The saved state of every plug-in form: the three parameter values as
// little-endian IEEE floats, A, B, C, 12 bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "kaltro/params.h"

namespace kaltro {

inline constexpr int kStateChunkSize = kNumParams * 4;

// The bits of a restored value pinned into [0, 1]: below 0 gives 0, above 1
// gives 1, and a NaN, negative zero and the subnormals keep theirs. Read as
// integers, so that a restore on any thread gives what float comparisons
// give in the default environment: under denormals-are-zero those read a
// subnormal as zero.
inline std::uint32_t pinnedToUnit(std::uint32_t bits) {
  constexpr std::uint32_t kSign = 0x80000000, kInfinity = 0x7F800000, kOne = 0x3F800000;
  const std::uint32_t magnitude = bits & ~kSign;
  if (magnitude > kInfinity) return bits;              // a NaN
  if (bits & kSign) return magnitude == 0 ? bits : 0;  // below 0, unless it is -0
  return bits > kOne ? kOne : bits;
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
    bits = pinnedToUnit(bits);
    std::memcpy(&values[i], &bits, sizeof bits);
  }
}

}  // namespace kaltro
