// Saved parameter values, as the bits of a float, and what the forms that
// pin a restore into [0, 1] give for them: the bits a restore gives in the
// default floating-point environment, which saved projects hold. Negative
// zero and subnormals are kept, values beyond [0, 1] pinned, a NaN kept.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace kaltro_test {

struct PinnedRestore {
  const char* what;
  std::uint32_t saved;
  std::uint32_t restored;
};

inline constexpr PinnedRestore kPinnedRestores[] = {
    {"a half", 0x3F000000, 0x3F000000},
    {"zero", 0x00000000, 0x00000000},
    {"negative zero", 0x80000000, 0x80000000},
    {"the least subnormal", 0x00000001, 0x00000001},
    {"a subnormal", 0x00000800, 0x00000800},
    {"the greatest subnormal", 0x007FFFFF, 0x007FFFFF},
    {"the least normal", 0x00800000, 0x00800000},
    {"one", 0x3F800000, 0x3F800000},
    {"just above one", 0x3F800001, 0x3F800000},
    {"the greatest float", 0x7F7FFFFF, 0x3F800000},
    {"infinity", 0x7F800000, 0x3F800000},
    {"the negative subnormal nearest zero", 0x80000001, 0x00000000},
    {"a negative subnormal", 0x80000800, 0x00000000},
    {"minus one", 0xBF800000, 0x00000000},
    {"minus infinity", 0xFF800000, 0x00000000},
    {"a NaN", 0x7FC00000, 0x7FC00000},
    {"a negative NaN with a payload", 0xFFC01234, 0xFFC01234},
};

inline std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float floatOfBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A 12-byte chunk holding the value of bits in each of its three places.
inline std::vector<unsigned char> chunkOfBits(std::uint32_t bits) {
  std::vector<unsigned char> chunk;
  for (int place = 0; place < 3; ++place)
    for (int b = 0; b < 4; ++b) chunk.push_back(static_cast<unsigned char>(bits >> (8 * b)));
  return chunk;
}

}  // namespace kaltro_test
