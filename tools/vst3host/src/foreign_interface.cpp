/*
 * Copies the object's vtable pointer and then its entries through guarded reads, so that a bad
 * pointer from a plug-in yields false before a call goes through it.
 */
#include "vst3host/foreign_interface.h"

#include <vector>

#include "plugin_guard/foreign_memory.h"

namespace vst3host {

bool isUsableInterface(void* object, std::size_t entries) {
  if (!object) return false;
  const void* vtable = nullptr;
  if (!plugin_guard::copyIfReadable(object, &vtable, sizeof vtable) || !vtable) return false;
  std::vector<const void*> functions(entries);
  if (!plugin_guard::copyIfReadable(vtable, functions.data(), entries * sizeof(void*))) return false;
  for (const void* f : functions) {
    if (!plugin_guard::isCode(f)) return false;
  }
  return true;
}

}  // namespace vst3host
