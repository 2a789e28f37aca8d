// Arithmetic in the x87's 80-bit extended format (64-bit significand, round
// to nearest even), done in integers. The Audio Unit's dither is defined in
// that format, which long double is only on x86: on 64-bit ARM it is IEEE
// quadruple precision, or plain double, and gives other bits. These few
// operations are all the dither needs; every value they meet is a normal
// 80-bit number, so that format's subnormals, infinities and NaNs never
// arise.
#pragma once

#include <cstdint>
#include <cstring>

// Whether long double is this format itself, where the hardware can do the
// same arithmetic: the x87's registers on x86.
#if (defined(__i386__) || defined(__x86_64__)) && __LDBL_MANT_DIG__ == 64
#define KALTRO_LONG_DOUBLE_IS_X87 1
#else
#define KALTRO_LONG_DOUBLE_IS_X87 0
#endif

namespace kaltro {
namespace extended {

// (-1)^negative * significand * 2^exponent, with the significand's top bit
// set; a significand of 0 is a zero of that sign.
struct Number {
  std::uint64_t significand;
  int exponent;
  bool negative;
};

inline int leadingZeros(std::uint64_t x) { return __builtin_clzll(x); }

// Rounding to nearest even adds 1 where the rest is over half, or half on
// an odd value. Branch-free: the decision is data, not a pattern.
inline std::uint64_t roundsUp(std::uint64_t lastBit, std::uint64_t rest, std::uint64_t half) {
  return (rest > half) | ((rest == half) & lastBit);
}

// The 128-bit magnitude high:low * 2^exponent rounded to 64 bits. Bits
// shifted out before this must have left a 1 in low's last bit (sticky),
// well below the bit that decides the rounding.
inline Number rounded(std::uint64_t high, std::uint64_t low, int exponent, bool negative) {
  if (high == 0) {
    if (low == 0) return {0, 0, negative};
    high = low;
    low = 0;
    exponent -= 64;
  }
  const int shift = leadingZeros(high);
  high = high << shift | (low >> 1) >> (63 - shift);
  low <<= shift;
  high += roundsUp(high & 1, low, std::uint64_t{1} << 63);
  const bool carried = high == 0;  // to the next power of two
  high |= static_cast<std::uint64_t>(carried) << 63;
  return {high, exponent - shift + 64 + carried, negative};
}

// A finite double, exactly.
inline Number fromDouble(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const bool negative = bits >> 63;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) return {(fraction | std::uint64_t{1} << 52) << 11, biased - 1075 - 11, negative};
  if (fraction == 0) return {0, 0, negative};
  const int shift = leadingZeros(fraction);  // subnormal: fraction * 2^-1074
  return {fraction << shift, -1074 - shift, negative};
}

// x * n for |n| < 2^32, rounded: the product has at most 96 bits.
inline Number times(Number x, std::int64_t n) {
  const bool negative = x.negative != (n < 0);
  const std::uint64_t m = static_cast<std::uint64_t>(n < 0 ? -n : n);
  const std::uint64_t low = m * (x.significand & 0xFFFFFFFFu), high = m * (x.significand >> 32);
  // m * x = high * 2^32 + low = top * 2^64 + bottom
  const std::uint64_t bottom = low + (high << 32);
  const std::uint64_t top = (high >> 32) + (bottom < low);
  return rounded(top, bottom, x.exponent, negative);
}

// a + b, rounded. An exact zero is +0, as under round to nearest, unless
// both are -0.
inline Number sum(Number a, Number b) {
  if (b.significand == 0) return a.significand != 0 ? a : Number{0, 0, a.negative && b.negative};
  if (a.significand == 0) return b;
  const bool swap = a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
  const Number larger = swap ? b : a, smaller = swap ? a : b;
  // Both as 128-bit magnitudes times 2^(larger.exponent - 63): the larger
  // one bit below the top, so that a carry has room; the smaller shifted
  // right from the top by one more than the gap, what it loses kept as
  // sticky.
  const std::uint64_t largeHigh = larger.significand >> 1, largeLow = larger.significand << 63;
  const unsigned shift = static_cast<unsigned>(larger.exponent - smaller.exponent) + 1;
  std::uint64_t high = 0, low = 1;  // from 128 on, all of it is lost
  if (shift < 64) {
    high = smaller.significand >> shift;
    low = smaller.significand << (64 - shift);
  } else if (shift < 128) {
    const std::uint64_t lost = smaller.significand & ((std::uint64_t{1} << (shift - 64)) - 1);
    low = smaller.significand >> (shift - 64) | (lost != 0);
  }
  // Opposite signs subtract: add the two's complement, ~x + 1. Without a
  // branch, as the signs are data.
  const std::uint64_t flip = 0 - static_cast<std::uint64_t>(larger.negative != smaller.negative);
  high ^= flip;
  low ^= flip;
  const std::uint64_t partLow = largeLow + low, totalLow = partLow + (flip & 1);
  const std::uint64_t totalHigh = largeHigh + high + (partLow < largeLow) + (totalLow < partLow);
  if (totalHigh == 0 && totalLow == 0) return {0, 0, false};
  return rounded(totalHigh, totalLow, larger.exponent - 63, larger.negative);
}

// x rounded to a double: to a subnormal below 2^-1022, to infinity above
// the largest double.
inline double toDouble(Number x) {
  std::uint64_t bits = 0;
  if (x.significand != 0) {
    const int top = x.exponent + 63;  // x lies in [2^top, 2^(top + 1))
    if (top > 1023) {
      bits = std::uint64_t{0x7FF} << 52;
    } else {
      // Bits of the significand below the double's last one.
      const int shift = 11 + (top < -1022 ? -1022 - top : 0);
      std::uint64_t kept = 0, rest = 0, half = 0;
      if (shift < 64) {
        kept = x.significand >> shift;
        rest = x.significand & ((std::uint64_t{1} << shift) - 1);
        half = std::uint64_t{1} << (shift - 1);
      } else if (shift == 64) {
        rest = x.significand;
        half = std::uint64_t{1} << 63;
      }  // else below half the smallest subnormal: rounds to zero
      kept += roundsUp(kept & 1, rest, half);
      // A carry from rounding moves into the exponent field, up to infinity.
      bits = top < -1022 ? kept : (static_cast<std::uint64_t>(top + 1022) << 52) + kept;
    }
  }
  bits |= static_cast<std::uint64_t>(x.negative) << 63;
  double result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

}  // namespace extended
}  // namespace kaltro
