/*
 * Compares each copy with its expected text, a null source and a zero limit included.
 */
#include "vst2/vst_strings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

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
    // Zero padding as strncpy does would fail here: "Kaltro" with limit 32 ends at byte 6, and
    // byte 7 must still be 0x7F.
    EXPECT_EQ(0x7F, buffer[std::strlen(c.copy) + 1]);
  }
  vst_strncpy(nullptr, "nowhere", 8);  // refused, not written
}

}  // namespace
