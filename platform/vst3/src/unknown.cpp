#include "vst3/unknown.h"

namespace vst3 {

uint32_t Unknown::ref() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

// The release orders this thread's use of the object before its deletion by
// whichever thread lets go last.
uint32_t Unknown::unref() {
  const uint32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) lastReferenceGone();
  return left;
}

v3_result Unknown::queryInterface(const v3_tuid iid, void** obj) {
  if (!obj) return V3_INVALID_ARG;
  *obj = nullptr;
  if (!iid) return V3_INVALID_ARG;
  Facet* facet = facetFor(iid);
  if (!facet) return V3_NO_INTERFACE;
  ref();
  *obj = facet;
  return V3_OK;
}

v3_result V3_API queryInterfaceEntry(void* self, const v3_tuid iid, void** obj) {
  return ownerOf<Unknown>(self).queryInterface(iid, obj);
}

uint32_t V3_API refEntry(void* self) { return ownerOf<Unknown>(self).ref(); }

uint32_t V3_API unrefEntry(void* self) { return ownerOf<Unknown>(self).unref(); }

}  // namespace vst3
