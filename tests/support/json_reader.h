// A strict reader of JSON text (RFC 8259: no comments, no trailing commas,
// no texts but in double quotes), for tests that read files our build
// writes. Duplicate keys in an object are refused too.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kaltro_test {

struct Json {
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0.0;
  std::string text;                                   // a string's, in UTF-8
  std::vector<Json> items;                            // an array's
  std::vector<std::pair<std::string, Json>> members;  // an object's, in their order

  // The object's member named key, or null.
  const Json* member(const std::string& key) const;
  // The object's keys, in their order.
  std::vector<std::string> keys() const;
};

// text as one JSON value, or nothing with the byte offset and reason in
// error.
std::optional<Json> parseJson(const std::string& text, std::string& error);
// The same for a file's contents; error names a file that cannot be read.
std::optional<Json> readJsonFile(const std::string& path, std::string& error);

}  // namespace kaltro_test
