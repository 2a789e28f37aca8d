#include "kaltro/state_chunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kaltro/float_environment.h"

namespace kaltro {
namespace {

// The pin as float comparisons make it, which is what a restore gave before
// it read bits, and still gives in the default environment. Bits in and out,
// so that no float passes through the i386 x87 return register, which
// quiets a signalling NaN.
std::uint32_t pinnedByComparison(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  if (value < 0.0f) value = 0.0f;
  else if (value > 1.0f) value = 1.0f;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The pin on bits gives the bits the comparisons give in the default
// environment for every sign and exponent, so for every class (zeros,
// subnormals, normals, infinities, NaNs quiet or signalling, of either
// sign), each with the mantissas at its edges and a stride through the
// rest: both sides of 0, of 1 and of infinity among them.
TEST(StateChunk, PinsAsTheComparisonsDoInTheDefaultEnvironment) {
  const ScopedFloatEnvironment defaultEnvironment(Subnormals::Kept);
  std::vector<std::uint32_t> mantissas = {0, 1, 2, 0x3FFFFF, 0x400000, 0x400001, 0x7FFFFE, 0x7FFFFF};
  for (std::uint32_t m = 3; m < 0x7FFFFE; m += 4099) mantissas.push_back(m);
  for (std::uint32_t signAndExponent = 0; signAndExponent < 512; ++signAndExponent) {
    for (std::uint32_t mantissa : mantissas) {
      const std::uint32_t bits = signAndExponent << 23 | mantissa;
      ASSERT_EQ(pinnedByComparison(bits), pinnedToUnit(bits)) << "0x" << std::hex << bits;
    }
  }
}

}  // namespace
}  // namespace kaltro
