/*
 * Reads the chunk into a local buffer and decodes it only once all its bytes have arrived.
 */
#include "KaltroState.h"

#include "kaltro/state_chunk.h"
#include "vst3/stream_read.h"

v3_result readState(v3_bstream** stream, float (&values)[kaltro::kNumParams]) {
  unsigned char bytes[kaltro::kStateChunkSize];
  const v3_result read = vst3::readExactly(stream, bytes, sizeof bytes);
  if (read == V3_OK) kaltro::readStateChunk(bytes, values);
  return read;
}
