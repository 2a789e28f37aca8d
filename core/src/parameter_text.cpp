#include "kaltro/parameter_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "kaltro/unit_pin.h"

namespace kaltro {

namespace {

// At most maxLen characters of source and a terminator.
void copyBounded(char* text, const char* source, std::int32_t maxLen) {
  std::int32_t n = 0;
  for (; n < maxLen && source[n]; ++n) text[n] = source[n];
  text[n] = 0;
}

// A finite float's magnitude written out exactly in decimal: its 24-bit
// significand m times 2^q is m * 2^q for q >= 0, or m * 5^-q with the
// point -q digits from the right for q < 0. At most 113 digits (m * 5^149);
// integer arithmetic only, so every build writes the same text.
class ExactDecimal {
 public:
  explicit ExactDecimal(float magnitude) {
    std::uint32_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xFFu);
    std::uint32_t m = bits & 0x7FFFFFu;
    int q = -149;  // subnormal
    if (biased != 0) {
      m |= 0x800000u;
      q = biased - 150;
    }
    do {
      digit_[count_++] = static_cast<unsigned char>(m % 10);
      m /= 10;
    } while (m);
    // In steps whose products stay within 64 bits.
    for (; q >= 28; q -= 28) times(1u << 28);
    if (q > 0) times(1u << q);
    for (; q < 0; q += 12) {
      const int step = -q < 12 ? -q : 12;
      std::uint32_t power = 1;
      for (int i = 0; i < step; ++i) power *= 5;
      times(power);
      fractionDigits_ += step;
    }
  }

  int integerDigits() const { return count_ > fractionDigits_ ? count_ - fractionDigits_ : 0; }
  // The i-th integer digit, most significant first.
  char integerDigit(int i) const { return static_cast<char>('0' + digit_[count_ - 1 - i]); }
  // The i-th digit after the point; zeros after the last.
  char fractionDigit(int i) const {
    const int at = fractionDigits_ - 1 - i;
    return static_cast<char>('0' + (at >= 0 && at < count_ ? digit_[at] : 0));
  }

 private:
  void times(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < count_; ++i) {
      carry += static_cast<std::uint64_t>(digit_[i]) * factor;
      digit_[i] = static_cast<unsigned char>(carry % 10);
      carry /= 10;
    }
    for (; carry; carry /= 10) digit_[count_++] = static_cast<unsigned char>(carry % 10);
  }

  unsigned char digit_[128];  // least significant first
  int count_ = 0;
  int fractionDigits_ = 0;
};

}  // namespace

void formatValue(float value, char* text, std::int32_t maxLen) {
  if (!text || maxLen < 0) return;
  if (std::isnan(value)) return copyBounded(text, "NaN", maxLen);
  if (std::isinf(value)) return copyBounded(text, value < 0 ? "-Inf" : "Inf", maxLen);

  const bool negative = value < 0;
  const ExactDecimal exact(std::fabs(value));
  const int wholeDigits = exact.integerDigits() ? exact.integerDigits() : 1;

  char out[64];
  const int limit = maxLen < 63 ? maxLen : 63;
  int n = 0;
  if (negative) out[n++] = '-';
  if (n + wholeDigits > limit) return copyBounded(text, negative ? "-Huge" : "Huge", maxLen);
  for (int i = 0; i < wholeDigits; ++i) out[n++] = exact.integerDigits() ? exact.integerDigit(i) : '0';

  if (n < limit) {  // the point whenever it fits, even with no room left for a digit after it
    out[n++] = '.';
    for (int i = 0; n < limit; ++i) out[n++] = exact.fractionDigit(i);
  }
  out[n] = 0;
  copyBounded(text, out, maxLen);
}

void displayText(float value, ParameterText& text) { formatValue(value, text, kParameterTextLength); }

// from_chars, unlike strtod, reads the same whatever the host's locale.
bool valueOfText(const char* text, double& value) {
  if (!text) return false;
  const char* begin = text;
  const char* end = text + std::strlen(text);
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  if (begin < end && *begin == '+') ++begin;
  double parsed = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, parsed, std::chars_format::general);
  if (error != std::errc() || stop != end || begin == end || !std::isfinite(parsed)) return false;
  value = pinnedToUnit(parsed);
  return true;
}

}  // namespace kaltro
