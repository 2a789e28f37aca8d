// The component's state as a host's stream holds it: the VST 2 form's
// 12-byte chunk, read back pinned as that form's setChunk pins it.
#pragma once

#include <travesty/base.h>
#include <travesty/bstream.h>

#include "kaltro/params.h"

// The values the stream's first 12 bytes hold; a failure when it gives
// fewer or fails, and values is then left as it was.
v3_result readState(v3_bstream** stream, float (&values)[kaltro::kNumParams]);
