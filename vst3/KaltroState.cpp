/*
 * Reads as many bytes as a bare chunk has, and tells by them whether they are the chunk or the
 * start of a VST 2 wrapper.
 */
#include "KaltroState.h"

#include <cstring>

#include "KaltroIds.h"
#include "vst3/stream_read.h"
#include "vst3/vst2_state.h"

v3_result readState(v3_bstream** stream, unsigned char (&chunk)[kaltro::kStateChunkSize]) {
  unsigned char head[kaltro::kStateChunkSize];
  const v3_result read = vst3::readExactly(stream, head, sizeof head);
  if (read != V3_OK) return read;
  if (!vst3::startsAsVst2State(head)) {
    std::memcpy(chunk, head, sizeof chunk);
    return V3_OK;
  }
  // The stream is already past head, so its bytes are handed on.
  return vst3::readVst2Chunk(stream, head, sizeof head, kKaltroVst2Id, chunk, sizeof chunk);
}
