// The host side of the callback: what this host tells a plug-in.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst2/aeffect.h"

namespace vsthost {

// The VST version the host reports (2400 unless a test pretends to be an
// older host); 0 makes a well-behaved plug-in refuse to start.
extern std::atomic<int32_t> reportedHostVersion;

// [any plug-in thread]
intptr_t KALTRO_VST_CALL hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                      float opt);

}  // namespace vsthost
