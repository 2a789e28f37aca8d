/*
 * Both functions repeat the host's call from where the last one stopped until size bytes have
 * moved.
 */
#include "clapplugin/streams.h"

namespace clapplugin {

bool writeAll(const clap_ostream* stream, const void* data, uint64_t size) {
  if (!stream || !stream->write) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (uint64_t done = 0; done < size;) {
    const int64_t n = stream->write(stream, bytes + done, size - done);
    // With size 10 and done 6, only 1 to 4 passes; a 5 would push done past size and end the loop
    // as a success.
    if (n <= 0 || static_cast<uint64_t>(n) > size - done) return false;
    done += static_cast<uint64_t>(n);
  }
  return true;
}

bool readExactly(const clap_istream* stream, void* buffer, uint64_t size) {
  if (!stream || !stream->read) return false;
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (uint64_t done = 0; done < size;) {
    const int64_t n = stream->read(stream, bytes + done, size - done);
    if (n <= 0 || static_cast<uint64_t>(n) > size - done) return false;
    done += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace clapplugin
