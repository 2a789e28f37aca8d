// The core's formatValue with any float bit pattern and any limit from -8 to
// 256, and the VST 2 parameter display with any stored value at any index. The text goes
// into a buffer of exactly limit + 1 bytes, so a write past it is caught;
// what it holds is checked against the C library's exact decimal expansion
// of the value: a sign for negatives, every integer digit, and fraction
// digits truncated, filling the text up to its limit (or 63 characters);
// "Huge" when the integer digits do not fit, "Inf", "-Inf" or "NaN".
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_effect.h"
#include "fuzz_input.h"
#include "kaltro/parameter_text.h"

namespace {

std::string cut(const char* text, int32_t maxLen) { return std::string(text).substr(0, maxLen); }

// What formatValue(value, text, maxLen) must write, for maxLen >= 0.
std::string expectedText(float value, int32_t maxLen) {
  if (std::isnan(value)) return cut("NaN", maxLen);
  if (std::isinf(value)) return cut(value < 0 ? "-Inf" : "Inf", maxLen);
  // Every float is a finite binary fraction with at most 149 fraction
  // digits, all of which glibc prints exactly.
  char exact[256];
  std::snprintf(exact, sizeof exact, "%s%.150f", value < 0 ? "-" : "", std::fabs(static_cast<double>(value)));
  const std::string digits = exact;
  const int32_t integerLength = static_cast<int32_t>(digits.find('.'));
  if (integerLength > maxLen) return cut(value < 0 ? "-Huge" : "Huge", maxLen);
  const int32_t fill = maxLen < 63 ? maxLen : 63;
  // The point whenever it fits, then as many digits as fit after it.
  return digits.substr(0, fill > integerLength ? fill : integerLength);
}

void checkFormat(float value, int32_t maxLen, std::uint8_t fill) {
  const std::size_t size = maxLen >= 0 ? static_cast<std::size_t>(maxLen) + 1 : 1;
  std::vector<char> buffer(size, static_cast<char>(fill | 1));
  const std::vector<char> before = buffer;
  kaltro::formatValue(value, buffer.data(), maxLen);
  if (maxLen < 0) {
    FUZZ_CHECK(buffer == before);  // refused, not written
    return;
  }
  FUZZ_CHECK(std::memchr(buffer.data(), 0, size) != nullptr);
  const std::string got = buffer.data();
  const std::string expected = expectedText(value, maxLen);
  if (got != expected) {
    std::fprintf(stderr, "formatValue(%a, %d) gave \"%s\", not \"%s\"\n", static_cast<double>(value), maxLen,
                     got.c_str(), expected.c_str());
    std::abort();
  }
}

// The host's generic editor: set a value, ask for its text.
void checkDisplay(float value, int32_t index, std::uint8_t fill) {
  FuzzedEffect fx;
  AEffect* e = fx.record();
  e->setParameter(e, index, value);
  std::vector<char> text(kVstMaxParamStrLen + 1, static_cast<char>(fill | 1));
  const std::vector<char> before = text;
  fx.dispatch(effGetParamDisplay, index, 0, text.data());
  if (index < 0 || index > 2) {
    FUZZ_CHECK(text == before);  // no such parameter: nothing written
    return;
  }
  FUZZ_CHECK(std::memchr(text.data(), 0, text.size()) != nullptr);
  FUZZ_CHECK(std::string(text.data()) == expectedText(value, kVstMaxParamStrLen));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const float value = in.floatBits();
  const int32_t maxLen = static_cast<int32_t>(in.u16() % 265) - 8;
  const std::uint8_t b = in.u8();
  const int32_t index = b < 0xF0 ? static_cast<int32_t>(b % 5) - 1 : in.i32();
  const std::uint8_t fill = in.u8();
  checkFormat(value, maxLen, fill);
  checkDisplay(value, index, fill);
  return 0;
}
