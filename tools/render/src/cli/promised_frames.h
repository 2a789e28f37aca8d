// The frame count a WAV or AIFF header promises, read from the header
// itself: libsndfile quietly shortens it to what a cut-off file still holds,
// which would render a truncated input into a shorter output without a word.
#pragma once

#include <cstdint>
#include <optional>

namespace render {

// For a file open as fd that libsndfile reads as format. Nullopt where the
// header leaves its length open (as a file written while streaming may), for
// other containers, and for codings whose frames are not a fixed block.
std::optional<int64_t> promisedFrames(int fd, int format);

}  // namespace render
