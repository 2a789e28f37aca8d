// Reading a host's stream, which may give fewer bytes than asked per call,
// give none, or fail.
#pragma once

#include <travesty/bstream.h>

#include <cstdint>

namespace vst3 {

// Fills buffer with exactly size bytes from stream, calling read as often
// as it gives some. V3_OK when all came; V3_INVALID_ARG for a null stream,
// or when the stream ends first; the stream's own result when it fails, or
// V3_INTERNAL_ERR when it claims more than it was asked for. What a failed
// read brought is left in buffer but must not be used.
v3_result readExactly(v3_bstream** stream, void* buffer, int32_t size);

}  // namespace vst3
