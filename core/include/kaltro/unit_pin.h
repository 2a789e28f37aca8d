// The one pin into [0, 1] of every value a host or a saved state hands the
// effect: below 0 gives 0, above 1 gives 1, and a NaN, negative zero and the
// subnormals keep their bits. It reads the bits as integers, so that it
// gives on any thread what float comparisons give in the default
// environment: under denormals-are-zero those read a subnormal as zero.
// Where a host's interface refuses or ignores a NaN, the form or the block
// split does so before pinning.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kaltro {

// On the bits of a float (32) or of a double (64): bits in and out, so that
// no value passes through the i386 x87 return register, which quiets a
// signalling NaN.
template <typename Bits>
constexpr Bits pinnedBitsToUnit(Bits bits) {
  static_assert(std::is_same_v<Bits, std::uint32_t> || std::is_same_v<Bits, std::uint64_t>,
                "a float's or a double's bits");
  constexpr int kExponentShift = sizeof(Bits) == 4 ? 23 : 52;
  constexpr Bits kExponentOnes = sizeof(Bits) == 4 ? 0xFF : 0x7FF;
  constexpr Bits kSign = Bits{1} << (8 * sizeof(Bits) - 1);
  constexpr Bits kInfinity = kExponentOnes << kExponentShift;
  constexpr Bits kOne = (kExponentOnes >> 1) << kExponentShift;
  const Bits magnitude = bits & ~kSign;
  if (magnitude > kInfinity) return bits;              // a NaN
  if (bits & kSign) return magnitude == 0 ? bits : 0;  // below 0, unless it is -0
  return bits > kOne ? kOne : bits;
}

template <typename Real>
Real pinnedToUnit(Real value) {
  static_assert(std::is_same_v<Real, float> || std::is_same_v<Real, double>, "a float or a double");
  using Bits = std::conditional_t<std::is_same_v<Real, float>, std::uint32_t, std::uint64_t>;
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits = pinnedBitsToUnit(bits);
  std::memcpy(&value, &bits, sizeof bits);
  return value;
}

}  // namespace kaltro
