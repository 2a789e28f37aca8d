// The literals kaltro.ttl is written with: numbers that read back as the
// very floats of the parameter table and stay numbers, not integers, and
// strings that stay one string whatever they hold.
#include "turtle.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kaltro::lv2ttl {
namespace {

TEST(Turtle, NumbersAreTheShortestTextOfTheFloat) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},     {1.0f, "1.0"},           {0.5f, "0.5"},    {-2.5f, "-2.5"},
      {0.3f, "0.3"},     {0.1f, "0.1"},           {20000.0f, "20000.0"},
      {1e-7f, "1e-07"},  {1e10f, "1e+10"},        {1.0f / 3.0f, "0.33333334"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = turtleNumber(c.value);
    EXPECT_EQ(c.text, text);
    EXPECT_EQ(c.value, std::strtof(text.c_str(), nullptr));
  }
}

TEST(Turtle, StringsEscapeWhatWouldEndThem) {
  EXPECT_EQ("\"Freq\"", turtleString("Freq"));
  EXPECT_EQ("\"\"", turtleString(""));
  EXPECT_EQ(R"("say \"hi\" \\ there\nnow")", turtleString("say \"hi\" \\ there\nnow"));
}

}  // namespace
}  // namespace kaltro::lv2ttl
