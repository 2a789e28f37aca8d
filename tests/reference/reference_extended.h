// The Audio Unit's 80-bit dither sum where long double is not the x87's
// format: worked out exactly, as a binary fixed-point number in units of the
// smallest double, and rounded bit by bit. Written apart from the core's
// integer form, and slow: every value is a 2176-bit integer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace reference {

// A magnitude in units of 2^-1074: every double, and every value the
// dither's noise takes, is a whole number of them, and the largest double
// needs 2098 bits.
struct Fixed {
  static constexpr int kWords = 68, kBits = kWords * 32;
  std::uint32_t word[kWords] = {};

  bool bit(int i) const { return i >= 0 && i < kBits && (word[i / 32] >> (i % 32)) & 1u; }
  void set(int i) { word[i / 32] |= 1u << (i % 32); }

  // The highest bit set, or -1 for zero.
  int top() const {
    for (int w = kWords - 1; w >= 0; --w)
      for (int b = 31; word[w] != 0 && b >= 0; --b)
        if ((word[w] >> b) & 1u) return w * 32 + b;
    return -1;
  }

  // Whether any bit below bit i is set.
  bool anyBelow(int i) const {
    for (int w = 0; w < kWords && w * 32 < i; ++w) {
      const int bits = std::min(i - w * 32, 32);
      if ((bits == 32 ? word[w] : word[w] & ((1u << bits) - 1)) != 0) return true;
    }
    return false;
  }
};

inline Fixed fromInteger(std::uint64_t n) {
  Fixed x;
  x.word[0] = static_cast<std::uint32_t>(n);
  x.word[1] = static_cast<std::uint32_t>(n >> 32);
  return x;
}

// x * 2^n; bits shifted out at the bottom are lost.
inline Fixed shifted(const Fixed& x, int n) {
  Fixed r;
  for (int w = 0; w < Fixed::kWords; ++w) {
    if (x.word[w] == 0) continue;
    for (int b = 0; b < 32; ++b) {
      const long long to = w * 32 + b + static_cast<long long>(n);
      if ((x.word[w] >> b) & 1u && to >= 0 && to < Fixed::kBits) r.set(static_cast<int>(to));
    }
  }
  return r;
}

inline int compare(const Fixed& a, const Fixed& b) {
  for (int i = Fixed::kWords - 1; i >= 0; --i)
    if (a.word[i] != b.word[i]) return a.word[i] < b.word[i] ? -1 : 1;
  return 0;
}

inline Fixed plus(const Fixed& a, const Fixed& b) {
  Fixed r;
  std::uint64_t carry = 0;
  for (int i = 0; i < Fixed::kWords; ++i) {
    carry += std::uint64_t{a.word[i]} + b.word[i];
    r.word[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  return r;
}

// a - b for a >= b.
inline Fixed minus(const Fixed& a, const Fixed& b) {
  Fixed r;
  std::int64_t borrow = 0;
  for (int i = 0; i < Fixed::kWords; ++i) {
    std::int64_t d = std::int64_t{a.word[i]} - b.word[i] - borrow;
    borrow = d < 0;
    r.word[i] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  return r;
}

inline Fixed times(const Fixed& a, std::uint32_t m) {
  Fixed r;
  std::uint64_t carry = 0;
  for (int i = 0; i < Fixed::kWords; ++i) {
    carry += std::uint64_t{a.word[i]} * m;
    r.word[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  return r;
}

// x rounded to `bits` significant bits, to nearest, ties to the even one, no
// finer than 2^(lowest - 1074). inexact says that x stands for a little more
// than itself, a remainder below its last bit.
inline Fixed roundedTo(const Fixed& x, int bits, int lowest = 0, bool inexact = false) {
  const int last = std::max(x.top() - bits + 1, lowest);  // the bit kept last
  if (last <= 0) return x;
  const bool up = x.bit(last - 1) && (inexact || x.anyBelow(last - 1) || x.bit(last));
  Fixed r = shifted(shifted(x, -last), last);
  return up ? plus(r, shifted(fromInteger(1), last)) : r;
}

// 5.5e-36 rounded to 64 bits: 55 * 2^1074 / 10^37 by long division.
inline const Fixed& ditherScale() {
  static const Fixed scale = [] {
    Fixed tenTo37 = fromInteger(1);
    for (int i = 0; i < 37; ++i) tenTo37 = times(tenTo37, 10);
    const Fixed dividend = shifted(fromInteger(55), 1074);
    Fixed quotient, remainder;
    for (int i = dividend.top(); i >= 0; --i) {
      remainder = shifted(remainder, 1);
      if (dividend.bit(i)) remainder.set(0);
      if (compare(remainder, tenTo37) >= 0) {
        remainder = minus(remainder, tenTo37);
        quotient.set(i);
      }
    }
    return roundedTo(quotient, 64, 0, remainder.top() >= 0);
  }();
  return scale;
}

// |y| in units of 2^-1074, exactly.
inline Fixed fixedOf(double y) {
  int e = 0;
  const double fraction = std::frexp(std::fabs(y), &e);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // y = m * 2^(e - 53)
  const int shift = e - 53 + 1074;
  return shift >= 0 ? shifted(fromInteger(m), shift) : fromInteger(m >> -shift);
}

// A value with at most 53 significant bits, none below 2^-1074, as a double.
inline double doubleOf(const Fixed& x, bool negative) {
  const int top = x.top();
  double magnitude = 0.0;
  if (top >= 1074 + 1024) {
    magnitude = HUGE_VAL;
  } else if (top >= 0) {
    const int low = std::max(top - 63, 0);
    std::uint64_t m = 0;
    for (int i = top; i >= low; --i) m = m << 1 | x.bit(i);
    magnitude = std::ldexp(static_cast<double>(m), low - 1074);
  }
  return negative ? -magnitude : magnitude;
}

// y + d * 5.5e-36 * 2^n as the x87 computes it at 64-bit precision: the
// product d * 5.5e-36, then the sum, each rounded to 64 bits, then the sum
// to a double. An exact zero sum is +0 (the noise is never -0).
inline double extendedSum(double y, double d, int n) {
  if (!std::isfinite(y)) return y;  // infinity plus noise, or NaN
  const Fixed noise = shifted(roundedTo(times(ditherScale(), static_cast<std::uint32_t>(std::fabs(d))), 64), n);
  const Fixed magnitude = fixedOf(y);
  const bool yNegative = std::signbit(y), noiseNegative = d < 0;
  Fixed sum;
  bool negative = false;
  if (yNegative == noiseNegative) {
    sum = plus(magnitude, noise);
    negative = yNegative;
  } else if (compare(magnitude, noise) >= 0) {
    sum = minus(magnitude, noise);
    negative = yNegative;
  } else {
    sum = minus(noise, magnitude);
    negative = noiseNegative;
  }
  if (sum.top() < 0) return 0.0;
  return doubleOf(roundedTo(roundedTo(sum, 64), 53), negative);
}

}  // namespace reference
