/*
 * Checks the two text helpers that write into a caller's buffer under a length limit. The limit
 * counts characters without the terminator, so a buffer needs one byte more than the text that
 * results. Both tests fill the buffer with 0x7F first and then look past the terminator, which
 * catches stray writes as well as wrong text.
 */
#include "vst2/vst_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

// Formats into a sentinel-filled buffer and checks nothing lands past the
// terminator, which must be within maxLen.
std::string formatted(float value, int32_t maxLen) {
  // The largest limit used is 80 too, but that case's text is shorter than its limit, which leaves
  // room for the terminator.
  char buffer[80];
  std::memset(buffer, 0x7F, sizeof buffer);
  float2string(value, buffer, maxLen);
  // Bounded, so a missing terminator gives 80 and fails the next check for any smaller limit.
  const size_t length = strnlen(buffer, sizeof buffer);
  EXPECT_LE(length, static_cast<size_t>(maxLen));
  for (size_t i = length + 1; i < sizeof buffer; ++i) EXPECT_EQ(0x7F, buffer[i]) << "byte " << i;
  return buffer;
}

TEST(Float2String, FillsTheLimitWithTruncatedDigits) {
  const float kInf = std::numeric_limits<float>::infinity();
  // Digits are cut, not rounded: 0.7f is stored as 0.69999998..., hence 0.699999. When the integer
  // digits do not fit, the word Huge is used and cut in turn, so 12.5 in one character gives H.
  // 99999999 becomes 100000000 as a float, nine digits against a limit of 8.
  struct Case {
    float value;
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

TEST(VstStrncpy, CopiesAtMostTheLimitAndTerminates) {
  struct Case {
    const char* source;
    int32_t maxLen;
    const char* copy;
  } cases[] = {{"Kaltro", 32, "Kaltro"}, {"Kaltro", 3, "Kal"}, {"Kaltro", 0, ""}, {"", 8, ""}, {nullptr, 8, ""}};
  for (const Case& c : cases) {
    char buffer[40];
    std::memset(buffer, 0x7F, sizeof buffer);
    vst_strncpy(buffer, c.source, c.maxLen);
    EXPECT_STREQ(c.copy, buffer);
    // Unlike strncpy, the rest is not padded with zeros: for Kal the terminator is byte 3 and byte
    // 4 keeps its fill.
    EXPECT_EQ(0x7F, buffer[std::strlen(c.copy) + 1]);
  }
  vst_strncpy(nullptr, "nowhere", 8);  // refused, not written
}

}  // namespace
