// Writing to a host's stream, which may take fewer bytes than given per call.
#pragma once

#include <travesty/bstream.h>

#include <cstdint>

namespace vst3 {

// Writes all size bytes of data, calling write as often as it takes some.
// V3_OK when all went; V3_INVALID_ARG for a null stream; the stream's own
// result when it fails; V3_INTERNAL_ERR when it takes nothing or claims
// more than it was given.
v3_result writeAll(v3_bstream** stream, const void* data, int32_t size);

}  // namespace vst3
