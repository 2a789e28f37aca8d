/*
 * Exercises both directions of parameter text: formatValue writes a float into a caller's buffer
 * under a length limit, and valueOfText reads a text into a double. The formatting cases go
 * through one helper that also watches the bytes behind the result, while the reading cases walk a
 * shared table of texts.
 */
#include "kaltro/parameter_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "typed_value_texts.h"

namespace kaltro {
namespace {

// Formats into a sentinel-filled buffer and checks nothing lands past the
// terminator, which must be within maxLen.
std::string formatted(float value, int32_t maxLen) {
  char buffer[80];
  std::memset(buffer, 0x7F, sizeof buffer);
  formatValue(value, buffer, maxLen);
  const size_t length = strnlen(buffer, sizeof buffer);
  // A negative maxLen would turn into a huge bound in this cast, so that case calls formatValue
  // directly.
  EXPECT_LE(length, static_cast<size_t>(maxLen));
  for (size_t i = length + 1; i < sizeof buffer; ++i) EXPECT_EQ(0x7F, buffer[i]) << "byte " << i;
  return buffer;
}

TEST(ParameterText, FormatsTheLimitWithTruncatedDigits) {
  const float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    // Counts characters without the terminator. Digits are cut, not rounded: 0.7f is stored as
    // about 0.69999999, so a limit of 4 gives "0.69". If sign and integer digits alone exceed the
    // limit, "Huge" is written and itself cut: 12.5f at 1 gives "H".
    int32_t maxLen;
    const char* text;
  } cases[] = {
      {0.5f, 8, "0.500000"},    {0.7f, 8, "0.699999"},  {0.7f, 4, "0.69"},      {2.75f, 3, "2.7"},
      {2.75f, 2, "2."},         {2.75f, 1, "2"},        {-2.75f, 2, "-2"},      {-2.75f, 1, "-"},
      {12.5f, 1, "H"},          {-0.25f, 8, "-0.25000"}, {0.5f, 0, ""},         {1.0f, 20, "1.000000000000000000"},
      {0.1f, 12, "0.1000000014"}, {16777216.f, 8, "16777216"}, {1e10f, 8, "Huge"}, {-1e10f, 8, "-Huge"},
      {kInf, 8, "Inf"},         {-kInf, 2, "-I"},       {std::numeric_limits<float>::quiet_NaN(), 8, "NaN"},
      {std::numeric_limits<float>::denorm_min(), 8, "0.000000"},
      // Where sign, integer digits and point meet the limit of 8.
      {1234567.0f, 8, "1234567."}, {-123456.0f, 8, "-123456."}, {123456.5f, 8, "123456.5"},
      {-12345.5f, 8, "-12345.5"},  {12345678.0f, 8, "12345678"}, {-1234567.0f, 8, "-1234567"},
      {99999999.0f, 8, "Huge"},    {-12345678.0f, 8, "-Huge"},
      // Long texts: every integer digit and exact fraction digits, at any size.
      {1e10f, 20, "10000000000.00000000"},  {4294967296.f, 12, "4294967296.0"},
      {3e38f, 63, "300000000549775575777803994281145270272.00000000000000000000000"},
      {1.5e-30f, 40, "0.00000000000000000000000000000150000000"},
      {-1.5e-30f, 80, "-0.000000000000000000000000000001500000004756615276456577020702"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, formatted(c.value, c.maxLen)) << c.value << " in " << c.maxLen;
}

TEST(ParameterText, RefusesANullTextOrANegativeLimit) {
  formatValue(0.5f, nullptr, 8);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // Not even a terminator is written here, whereas a limit of 0 yields an empty text.
  formatValue(0.5f, buffer, -1);
  EXPECT_EQ(0, std::memcmp("xxxx", buffer, 4));
}

TEST(ParameterText, ReadsTypedValuesPinned) {
  for (const kaltro_test::TypedValueText& c : kaltro_test::kTypedValueTexts) {
    // A sentinel: a refused text must leave the caller's value untouched.
    double value = -7.0;
    EXPECT_EQ(c.accepted, valueOfText(c.text, value)) << '"' << c.text << '"';
    EXPECT_EQ(c.accepted ? c.value : -7.0, value) << '"' << c.text << '"';
  }
  double value = -7.0;
  EXPECT_FALSE(valueOfText(nullptr, value));
  EXPECT_TRUE(valueOfText("-0", value));
  // An equality check could not show this, since -0.0 == 0.0.
  EXPECT_TRUE(std::signbit(value)) << "negative zero is kept, as the pin keeps it";
}

}  // namespace
}  // namespace kaltro
