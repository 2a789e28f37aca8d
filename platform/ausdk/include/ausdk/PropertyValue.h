// Property values cross the interface as bytes at host addresses, which
// need not be aligned for the value's type: always copy.
#pragma once

#include <cstring>

namespace ausdk {

template <class T>
void WritePropertyValue(void* outData, const T& value) {
  std::memcpy(outData, &value, sizeof value);
}

template <class T>
T ReadPropertyValue(const void* inData) {
  T value;
  std::memcpy(&value, inData, sizeof value);
  return value;
}

}  // namespace ausdk
