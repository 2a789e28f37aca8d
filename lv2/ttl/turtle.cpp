/*
 * Turns text and floats into Turtle literals, byte by byte or through to_chars, so the locale has
 * no effect.
 */
#include "turtle.h"

#include <charconv>

namespace kaltro::lv2ttl {

std::string turtleString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string turtleNumber(float value) {
  char text[32];
  // to_chars writes no terminating null, so its returned end pointer bounds the string.
  std::string number(text, std::to_chars(text, text + sizeof text, value).ptr);
  if (number.find_first_of(".e") == std::string::npos) number += ".0";
  return number;
}

}  // namespace kaltro::lv2ttl
