// Kaltro's two class ids. They never change once released: hosts store them
// in their projects. Each is the MD5 of a fixed text, read as four 32-bit
// words so that its text form is the same in every build:
//   processor:  MD5("quillmarsh Kaltro VST3 processor")  = 3808e2ff 54524ada 4151a20b 92748854
//   controller: MD5("quillmarsh Kaltro VST3 controller") = 70d30b57 f6489447 a59f74e5 bae67c5e
#pragma once

#include <travesty/base.h>

inline constexpr v3_tuid kKaltroProcessorId = V3_ID(0x3808E2FF, 0x54524ADA, 0x4151A20B, 0x92748854);
inline constexpr v3_tuid kKaltroControllerId = V3_ID(0x70D30B57, 0xF6489447, 0xA59F74E5, 0xBAE67C5E);
