// The output's format for its length. WAV and AIFF count their sizes in 32
// bits, and libsndfile lets those wrap past 4 GiB, so a long render would
// read back as a short one. The length is known before anything is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace render {

// The most sample data a classic WAV or AIFF holds, leaving room for the
// header chunks before it within its 32-bit file size.
inline constexpr int64_t kClassicDataLimit = 0xFFFFFFFFll - 4096;

// format for frames of channels channels: unchanged if it fits, RF64 for a
// WAV that does not, nullopt and a reason for any other format with 32-bit
// sizes that does not.
std::optional<int> formatForLength(int format, int channels, int64_t frames, std::string& error);

}  // namespace render
