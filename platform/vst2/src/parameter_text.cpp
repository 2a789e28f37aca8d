/*
 * Turns parameter values into text for display, and a user's text back into values.
 */
#include "vst2/parameter_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "vst2/vst_strings.h"

void displayText(float value, ParameterText& text) { float2string(value, text, kVstMaxParamStrLen); }

// from_chars, unlike strtod, reads the same whatever the host's locale.
bool valueOfText(const char* text, double& value) {
  if (!text) return false;
  const char* begin = text;
  const char* end = text + std::strlen(text);
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  // from_chars accepts a leading minus but no plus, so one plus is skipped here.
  if (begin < end && *begin == '+') ++begin;
  double parsed = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, parsed, std::chars_format::general);
  // Requiring stop to equal end refuses trailing text: "0.5x" stops at the x.
  if (error != std::errc() || stop != end || begin == end || !std::isfinite(parsed)) return false;
  value = parsed < 0.0 ? 0.0 : parsed > 1.0 ? 1.0 : parsed;
  return true;
}
