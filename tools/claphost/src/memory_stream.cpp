/*
 * Lets a plug-in write its state into memory and read it back through CLAP's stream callbacks,
 * which reach their object through ctx. Writes append whole or fail, while reads move a position
 * forward.
 */
#include "claphost/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace claphost {

// A state larger than this is no plug-in's: refused rather than grown into.
constexpr uint64_t kMostStateBytes = uint64_t{1} << 30;

MemoryOutStream::MemoryOutStream() : stream_{this, write} {}

int64_t CLAP_ABI MemoryOutStream::write(const clap_ostream* stream, const void* buffer, uint64_t size) {
  auto& out = *static_cast<MemoryOutStream*>(stream->ctx);
  if (!buffer && size) return -1;
  // Compared by subtraction, because adding a huge size to the bytes held could wrap round.
  if (size > kMostStateBytes - out.bytes.size()) return -1;  // the bytes never pass the limit
  const auto* b = static_cast<const unsigned char*>(buffer);
  out.bytes.insert(out.bytes.end(), b, b + static_cast<std::size_t>(size));
  return static_cast<int64_t>(size);
}

MemoryInStream::MemoryInStream(const std::vector<unsigned char>& bytes) : bytes_(bytes), stream_{this, read} {}

int64_t CLAP_ABI MemoryInStream::read(const clap_istream* stream, void* buffer, uint64_t size) {
  auto& in = *static_cast<MemoryInStream*>(stream->ctx);
  if (!buffer && size) return -1;
  // Cut to what is left: with 10 bytes held and 8 read, asking for 4 gives 2, and the next read
  // gives 0, the end.
  const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(size, in.bytes_.size() - in.at_));
  if (n) std::memcpy(buffer, in.bytes_.data() + in.at_, n);
  in.at_ += n;
  return static_cast<int64_t>(n);
}

}  // namespace claphost
