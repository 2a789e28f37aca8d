// What Kaltro is called and how hosts know it, in every form. Hosts store
// the ids in their projects and sessions: none of them ever changes.
#pragma once

#include <cstdint>

#include "kaltro/version.h"

namespace kaltro {

inline constexpr const char* kEffectName = "Kaltro";
inline constexpr const char* kVendorName = "quillmarsh";
inline constexpr const char* kProductName = "quillmarsh Kaltro";
inline constexpr const char* kDescription = "A resonant filter whose three coupled sections saturate softly";

// VST 2: the unique id 'kalt'.
inline constexpr std::uint32_t kVst2UniqueId = 0x6B616C74;

// VST 3: the class ids a host derives from the VST 2 plug-in's unique id and
// name, so that it puts this plug-in in that one's place: "VST" (the
// controller: "VSE"), the unique id, then the first nine bytes of the name
// in lower case, zero-padded. As the four 32-bit words of their text form:
//   processor:  'V' 'S' 'T' 'k' | 'a' 'l' 't' 'k' | 'a' 'l' 't' 'r' | 'o' 0 0 0
//   controller: 'V' 'S' 'E' 'k' | ...
inline constexpr std::uint32_t kVst3ProcessorId[4] = {0x5653546B, 0x616C746B, 0x616C7472, 0x6F000000};
inline constexpr std::uint32_t kVst3ControllerId[4] = {0x5653456B, 0x616C746B, 0x616C7472, 0x6F000000};
inline constexpr const char* kVst3ControllerName = "Kaltro Controller";

inline constexpr const char* kClapId = "com.quillmarsh.kaltro";
inline constexpr const char* kLv2Uri = "urn:quillmarsh:lv2:kaltro";

}  // namespace kaltro
