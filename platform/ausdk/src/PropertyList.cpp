/*
 * Holds a tree of integers, strings, bytes, arrays and dictionaries, with a kind that says which
 * field is in use. A dictionary keeps its keys and items in two parallel vectors, which Set
 * changes together.
 */
#include "ausdk/PropertyList.h"

#include <utility>

namespace ausdk {

PropertyList PropertyList::Integer(std::int64_t value) {
  PropertyList p(Kind::Integer);
  p.integer_ = value;
  return p;
}

PropertyList PropertyList::String(std::string value) {
  PropertyList p(Kind::String);
  p.text_ = std::move(value);
  return p;
}

PropertyList PropertyList::Data(std::vector<std::uint8_t> bytes) {
  PropertyList p(Kind::Data);
  p.bytes_ = std::move(bytes);
  return p;
}

PropertyList PropertyList::Array() { return PropertyList(Kind::Array); }

PropertyList PropertyList::Dictionary() { return PropertyList(Kind::Dictionary); }

void PropertyList::Append(PropertyList value) { items_.push_back(std::move(value)); }

// Setting an existing key replaces its value in place, so keys stay unique and keep their first
// position.
void PropertyList::Set(std::string key, PropertyList value) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) {
      items_[i] = std::move(value);
      return;
    }
  }
  keys_.push_back(std::move(key));
  items_.push_back(std::move(value));
}

// The pointer leads into items_, so a later Set that adds a key may invalidate it.
const PropertyList* PropertyList::Find(std::string_view key) const {
  if (kind_ != Kind::Dictionary) return nullptr;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return &items_[i];
  }
  return nullptr;
}

}  // namespace ausdk
