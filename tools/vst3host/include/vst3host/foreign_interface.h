// A check on an interface pointer a plug-in hands out, before the host
// calls through it.
#pragma once

#include <cstddef>

namespace vst3host {

// Whether object points at a readable vtable pointer, and that at entries
// readable function pointers that all lie in code.
bool isUsableInterface(void* object, std::size_t entries);

// The number of entries in an interface's vtable, from travesty's C++ view
// of it (funknown's three and the interface's own).
template <class Vtable>
constexpr std::size_t entriesOf() {
  return sizeof(Vtable) / sizeof(void*);
}

}  // namespace vst3host
