/*
 * Builds JSON text by appending to one string. Each opening bracket, key and plain value first
 * passes through beforeValue, which settles comma, line break and indentation from a stack with
 * one flag per open bracket. Calls must nest properly: neither the pairing of brackets nor a key
 * before an object's value is checked.
 */
#include "json_writer.h"

#include <cstdio>

namespace vst3moduleinfo {
namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {  // JSON allows no control character in a string as it is
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

void JsonWriter::beforeValue() {
  // A value stays on its key's line, and the key has already dealt with the comma.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (openHasItems_.empty()) return;
  if (openHasItems_.back()) out_ += ',';
  openHasItems_.back() = true;
  out_ += '\n';
  out_.append(2 * openHasItems_.size(), ' ');
}

void JsonWriter::close(char bracket) {
  const bool hadItems = openHasItems_.back();
  // Popped before indenting, so that the bracket lines up with the line that opened it; an empty
  // pair stays together as [].
  openHasItems_.pop_back();
  if (hadItems) {
    out_ += '\n';
    out_.append(2 * openHasItems_.size(), ' ');
  }
  out_ += bracket;
  if (openHasItems_.empty()) out_ += '\n';
}

void JsonWriter::beginObject() {
  beforeValue();
  out_ += '{';
  openHasItems_.push_back(false);
}

void JsonWriter::endObject() { close('}'); }

void JsonWriter::beginArray() {
  beforeValue();
  out_ += '[';
  openHasItems_.push_back(false);
}

void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(const std::string& name) {
  beforeValue();
  out_ += quoted(name) + ": ";
  afterKey_ = true;
}

void JsonWriter::string(const std::string& text) {
  beforeValue();
  out_ += quoted(text);
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::integer(int64_t value) {
  beforeValue();
  out_ += std::to_string(value);
}

}  // namespace vst3moduleinfo
