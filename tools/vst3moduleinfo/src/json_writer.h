// Plain JSON text, written value by value, with two spaces of indentation
// per level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vst3moduleinfo {

class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The name of the object member whose value is written next.
  void key(const std::string& name);
  void string(const std::string& text);  // UTF-8, as given
  void boolean(bool value);
  void integer(int64_t value);

  // The text so far, ending with a line break once the outermost value is closed.
  const std::string& text() const { return out_; }

 private:
  void beforeValue();
  void close(char bracket);

  std::string out_;
  std::vector<bool> openHasItems_;  // one per open object or array
  bool afterKey_ = false;
};

}  // namespace vst3moduleinfo
