// The reference counting and queryInterface every object handed to a host
// shares. An object offers each of its interfaces as a Facet: the address
// the host holds points at the facet's vtable pointer, and the facet knows
// its object.
#pragma once

#include <travesty/base.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vst3 {

class Unknown;

struct Facet {
  const void* vtable;
  Unknown* owner;
};
// Hosts read the vtable pointer at the address they hold.
static_assert(offsetof(Facet, vtable) == 0, "the vtable pointer comes first");
static_assert(sizeof(Facet) == 2 * sizeof(void*), "a facet is two pointers, in 32- and 64-bit builds");

class Unknown {
 public:
  Unknown(const Unknown&) = delete;
  Unknown& operator=(const Unknown&) = delete;

  // [any thread]
  uint32_t ref();
  uint32_t unref();
  // On success *obj is the facet, with a reference added; otherwise null.
  v3_result queryInterface(const v3_tuid iid, void** obj);

 protected:
  Unknown() = default;
  virtual ~Unknown() = default;
  // The facet offering iid (funknown's included), or null.
  virtual Facet* facetFor(const v3_tuid iid) = 0;
  // Objects made with new go with their last reference.
  virtual void lastReferenceGone() { delete this; }

 private:
  std::atomic<uint32_t> references{1};
};

// The object behind the facet a host passes as self.
template <class Owner>
Owner& ownerOf(void* self) {
  return *static_cast<Owner*>(static_cast<Facet*>(self)->owner);
}

v3_result V3_API queryInterfaceEntry(void* self, const v3_tuid iid, void** obj);
uint32_t V3_API refEntry(void* self);
uint32_t V3_API unrefEntry(void* self);

// The head of every vtable; constant, so vtables are ready before any
// dynamic initialisation.
inline constexpr v3_funknown kUnknownEntries = {&queryInterfaceEntry, &refEntry, &unrefEntry};

}  // namespace vst3
