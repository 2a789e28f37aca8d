/*
 * Reads an exact number of bytes from a host stream by asking again for whatever is still lacking.
 */
#include "vst3/stream_read.h"

#include "vst3/bstream_vtable.h"

namespace vst3 {

v3_result readExactly(v3_bstream** stream, void* buffer, int32_t size) {
  BstreamVtable** host = vtableOf(stream);
  if (!host || !*host || !(*host)->stream.read || (size > 0 && !buffer) || size < 0) return V3_INVALID_ARG;
  auto* bytes = static_cast<unsigned char*>(buffer);
  int32_t got = 0;
  while (got < size) {
    // For 12 bytes of which the first call gave 8, the second asks for 4 at offset 8.
    const int32_t wanted = size - got;
    int32_t n = 0;
    const v3_result result = (*host)->stream.read(host, bytes + got, wanted, &n);
    if (result != V3_OK) return result;
    if (n > wanted || n < 0) return V3_INTERNAL_ERR;
    if (n == 0) return V3_INVALID_ARG;
    got += n;
  }
  return V3_OK;
}

}  // namespace vst3
