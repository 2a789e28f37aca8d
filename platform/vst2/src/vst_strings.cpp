#include "vst2/vst_strings.h"

#include <cmath>

void vst_strncpy(char* destination, const char* source, int32_t maxLen) {
  if (!destination || maxLen < 0) return;
  int32_t n = 0;
  if (source)
    for (; n < maxLen && source[n]; ++n) destination[n] = source[n];
  destination[n] = 0;
}

namespace {

// Integer digits of a whole number below 10^9, most significant first.
int integerDigits(std::uint32_t whole, char* digits) {
  char reversed[10];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole);
  for (int i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
  return n;
}

}  // namespace

void float2string(float value, char* text, int32_t maxLen) {
  if (!text || maxLen < 0) return;
  if (std::isnan(value)) return vst_strncpy(text, "NaN", maxLen);
  if (std::isinf(value)) return vst_strncpy(text, value < 0 ? "-Inf" : "Inf", maxLen);

  const bool negative = value < 0;
  // A float widened to double has at most 24 significant bits, so the
  // fraction and each multiplication by ten below are exact for the digits
  // a parameter text holds: truncation sees the stored value's own digits.
  const double magnitude = std::fabs(static_cast<double>(value));
  const double whole = std::floor(magnitude);
  char digits[10];
  const int wholeDigits = whole < 1e9 ? integerDigits(static_cast<std::uint32_t>(whole), digits) : 10;

  char out[64];
  const int limit = maxLen < 63 ? maxLen : 63;
  int n = 0;
  if (negative) out[n++] = '-';
  if (n + wholeDigits > limit) return vst_strncpy(text, negative ? "-Huge" : "Huge", maxLen);
  for (int i = 0; i < wholeDigits; ++i) out[n++] = digits[i];

  if (n + 2 <= limit) {  // room for the point and at least one digit
    out[n++] = '.';
    double fraction = magnitude - whole;
    while (n < limit) {
      fraction *= 10.0;
      const double digit = std::floor(fraction);
      out[n++] = static_cast<char>('0' + static_cast<int>(digit));
      fraction -= digit;
    }
  }
  out[n] = 0;
  vst_strncpy(text, out, maxLen);
}
