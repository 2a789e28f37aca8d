// The one symbol the KaltroAU binary exports; the bundle's registration
// names it.
#include "Kaltro.h"
#include "ausdk/ComponentEntryPoint.h"

extern "C" __attribute__((visibility("default"))) OSStatus KaltroEntry(const ComponentCall* call,
                                                                        AudioComponentInstance instance) {
  return ausdk::ComponentEntryPoint<Kaltro>::Dispatch(call, instance);
}
