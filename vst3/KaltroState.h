// The component's state as a host's stream holds it: the VST 2 form's
// 12-byte chunk. A host that puts this plug-in in the VST 2 plug-in's place
// hands over that plug-in's saved state instead, the same chunk wrapped as a
// VST 2 bank or program (vst3/vst2_state.h): taken when it is the VST 2
// plug-in's own.
#pragma once

#include <travesty/base.h>
#include <travesty/bstream.h>

#include "kaltro/state_chunk.h"

// The chunk the stream's state holds: its first 12 bytes, or a wrapped
// chunk; a failure when it gives fewer, fails, or wraps anything else, and
// chunk must then not be used.
v3_result readState(v3_bstream** stream, unsigned char (&chunk)[kaltro::kStateChunkSize]);
