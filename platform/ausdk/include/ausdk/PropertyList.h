// A small property-list value, standing in for the system's: integers,
// strings, byte blocks, arrays and dictionaries. Saved unit state and
// bundle registrations are written in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ausdk {

class PropertyList {
 public:
  enum class Kind { Integer, String, Data, Array, Dictionary };

  static PropertyList Integer(std::int64_t value);
  static PropertyList String(std::string value);
  static PropertyList Data(std::vector<std::uint8_t> bytes);
  static PropertyList Array();
  static PropertyList Dictionary();

  Kind kind() const { return kind_; }

  // Each returns nullptr unless the value is of that kind.
  const std::int64_t* AsInteger() const { return kind_ == Kind::Integer ? &integer_ : nullptr; }
  const std::string* AsString() const { return kind_ == Kind::String ? &text_ : nullptr; }
  const std::vector<std::uint8_t>* AsData() const { return kind_ == Kind::Data ? &bytes_ : nullptr; }

  // Arrays and dictionaries: the values in order.
  const std::vector<PropertyList>& Items() const { return items_; }
  void Append(PropertyList value);

  // Dictionaries: keys in the order they were first set, beside Items().
  const std::vector<std::string>& Keys() const { return keys_; }
  void Set(std::string key, PropertyList value);
  const PropertyList* Find(std::string_view key) const;

 private:
  explicit PropertyList(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::int64_t integer_ = 0;
  std::string text_;
  std::vector<std::uint8_t> bytes_;
  std::vector<PropertyList> items_;
  std::vector<std::string> keys_;
};

}  // namespace ausdk
