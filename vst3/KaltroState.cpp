#include "KaltroState.h"

#include "KaltroIds.h"
#include "kaltro/state_chunk.h"
#include "vst3/stream_read.h"
#include "vst3/vst2_state.h"

v3_result readState(v3_bstream** stream, float (&values)[kaltro::kNumParams]) {
  unsigned char head[kaltro::kStateChunkSize];
  v3_result read = vst3::readExactly(stream, head, sizeof head);
  if (read != V3_OK) return read;
  if (!vst3::startsAsVst2State(head)) {
    kaltro::readStateChunk(head, values);
    return V3_OK;
  }
  unsigned char chunk[kaltro::kStateChunkSize];
  read = vst3::readVst2Chunk(stream, head, sizeof head, kKaltroVst2Id, chunk, sizeof chunk);
  if (read == V3_OK) kaltro::readStateChunk(chunk, values);
  return read;
}
