/*
 * Answers the questions a VST 2 plug-in puts to its host, all through one function that switches
 * on the opcode. Requests it does not know get 0.
 */
#include "vsthost/host_callback.h"

#include <cstring>

namespace vsthost {

// Atomic because plug-in threads may read it while another thread sets it; relaxed order is
// enough, as no other data depends on it.
std::atomic<int32_t> reportedHostVersion{kVstVersion};

namespace {

void copyText(void* ptr, const char* text, size_t limit) {
  if (!ptr) return;
  std::strncpy(static_cast<char*>(ptr), text, limit);
  static_cast<char*>(ptr)[limit] = 0;
}

}  // namespace

intptr_t KALTRO_VST_CALL hostCallback(AEffect* effect, int32_t opcode, int32_t /*index*/, intptr_t /*value*/,
                                      void* ptr, float /*opt*/) {
  switch (opcode) {
    case audioMasterVersion:
      return reportedHostVersion.load(std::memory_order_relaxed);
    case audioMasterCurrentId:
      // A plug-in may call back while its entry point is still running, before it has an effect to
      // pass.
      return effect ? effect->uniqueID : 0;
    case audioMasterGetVendorString:
      copyText(ptr, "quillmarsh", kVstMaxVendorStrLen);
      return 1;
    case audioMasterGetProductString:
      copyText(ptr, "Kaltro test host", kVstMaxProductStrLen);
      return 1;
    case audioMasterGetVendorVersion:
      return 1000;
    case audioMasterGetCurrentProcessLevel:
      return 0;  // unknown
    default:
      return 0;  // automation, idle and the rest need no answer here
  }
}

}  // namespace vsthost
