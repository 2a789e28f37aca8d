// The host's state streams, which may move fewer bytes than asked per call.
#pragma once

#include <clap/stream.h>

#include <cstdint>

namespace clapplugin {

// True when all size bytes went or came; false for a stream that is null,
// lacks its function, fails, moves nothing or claims more than asked.
bool writeAll(const clap_ostream* stream, const void* data, uint64_t size);
bool readExactly(const clap_istream* stream, void* buffer, uint64_t size);

}  // namespace clapplugin
