// Kaltro's version, in one place. CMake reads the three numbers below.
#pragma once

#define KALTRO_VERSION_MAJOR 1
#define KALTRO_VERSION_MINOR 0
#define KALTRO_VERSION_PATCH 0

#define KALTRO_TEXT_OF(x) #x
#define KALTRO_VERSION_TEXT_OF(a, b, c) KALTRO_TEXT_OF(a) "." KALTRO_TEXT_OF(b) "." KALTRO_TEXT_OF(c)

namespace kaltro {

// "major.minor.patch", as VST 3 and CLAP hosts show it.
inline constexpr const char* kVersionText =
    KALTRO_VERSION_TEXT_OF(KALTRO_VERSION_MAJOR, KALTRO_VERSION_MINOR, KALTRO_VERSION_PATCH);

// The vendor version hosts show: major * 1000 + minor * 100 + patch.
inline constexpr int kVendorVersion =
    KALTRO_VERSION_MAJOR * 1000 + KALTRO_VERSION_MINOR * 100 + KALTRO_VERSION_PATCH;

// The same version packed as 0xMMMMmmpp.
inline constexpr unsigned kPackedVersion =
    (KALTRO_VERSION_MAJOR << 16) | (KALTRO_VERSION_MINOR << 8) | KALTRO_VERSION_PATCH;

}  // namespace kaltro
