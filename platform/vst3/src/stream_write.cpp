/*
 * Writes a whole block to a host stream by offering the unwritten rest until none is left.
 */
#include "vst3/stream_write.h"

#include "vst3/bstream_vtable.h"

namespace vst3 {

v3_result writeAll(v3_bstream** stream, const void* data, int32_t size) {
  BstreamVtable** host = vtableOf(stream);
  if (!host || !*host || !(*host)->stream.write || (size > 0 && !data) || size < 0) return V3_INVALID_ARG;
  // The interface takes a mutable pointer but only reads from it.
  auto* bytes = static_cast<unsigned char*>(const_cast<void*>(data));
  int32_t put = 0;
  while (put < size) {
    const int32_t left = size - put;
    int32_t n = 0;
    const v3_result result = (*host)->stream.write(host, bytes + put, left, &n);
    if (result != V3_OK) return result;
    // Taking 0 bytes counts as failure even with V3_OK, since offering the same rest again could
    // loop forever.
    if (n <= 0 || n > left) return V3_INTERNAL_ERR;
    put += n;
  }
  return V3_OK;
}

}  // namespace vst3
