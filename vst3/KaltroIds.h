// Kaltro's two class ids, and the VST 2 plug-in's id they come from. Hosts
// store class ids in their projects, and find the VST 3 plug-in that takes
// a VST 2 plug-in's place by the ids derived from that plug-in's unique id
// and name: "VST" (controller: "VSE"), the unique id, then the first nine
// bytes of the name in lower case, zero-padded. Written as four 32-bit
// words, so that the text form is the same in every build:
//   processor:  'V' 'S' 'T' 'k' | 'a' 'l' 't' 'k' | 'a' 'l' 't' 'r' | 'o' 0 0 0
//   controller: 'V' 'S' 'E' 'k' | ...
#pragma once

#include <travesty/base.h>

#include <cstdint>

// The VST 2 plug-in's unique id, 'kalt'.
inline constexpr uint32_t kKaltroVst2Id = 0x6B616C74;

inline constexpr v3_tuid kKaltroProcessorId = V3_ID(0x5653546B, 0x616C746B, 0x616C7472, 0x6F000000);
inline constexpr v3_tuid kKaltroControllerId = V3_ID(0x5653456B, 0x616C746B, 0x616C7472, 0x6F000000);
