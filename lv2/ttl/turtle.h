// Literals in Turtle, the text LV2 descriptions are written in.
#pragma once

#include <string>
#include <string_view>

namespace kaltro::lv2ttl {

// A quoted string, with its quotes, backslashes and line breaks escaped.
std::string turtleString(std::string_view text);

// The shortest text that reads back as exactly this float, in fixed or
// exponent form, whichever is shorter, and always with a decimal point or an
// exponent, so that Turtle reads a number, not an integer ("1.0", "0.5",
// "20000.0", "1e-07").
std::string turtleNumber(float value);

}  // namespace kaltro::lv2ttl
