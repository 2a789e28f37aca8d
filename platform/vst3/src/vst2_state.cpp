/*
 * Extracts a plug-in's chunk from a VST 2 bank or program container found in a VST 3 state stream,
 * with or without a wrapper in front. startsAsVst2State judges the first four bytes, which the
 * caller has already read; readVst2Chunk takes such bytes as its head and goes on from the stream,
 * so nothing has to seek back. The caller's buffer is not written until the header has passed its
 * checks.
 */
#include "vst3/vst2_state.h"

#include <cstring>

#include "vst3/stream_read.h"

namespace vst3 {
namespace {

// The first character lands in the highest byte, as in bigEndian: "VstW" gives 0x56737457.
constexpr uint32_t fourCharCode(const char (&c)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8 | static_cast<unsigned char>(c[3]);
}

constexpr uint32_t kWrapper = fourCharCode("VstW");
constexpr uint32_t kContainer = fourCharCode("CcnK");
constexpr uint32_t kBankChunk = fourCharCode("FBCh");
constexpr uint32_t kProgramChunk = fourCharCode("FPCh");

constexpr uint32_t kWrapperSize = 8;     // version and bypass
constexpr int32_t kBankReserved = 128;   // current program and 124 reserved bytes
constexpr int32_t kProgramName = 28;
// After the container's size: kind, format version, plug-in id, plug-in
// version, count, then, after what is skipped, the chunk's size.
constexpr uint32_t kContainerWords = 6;

uint32_t bigEndian(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 |
         b[3];
}

// The bytes the caller has read already, then the stream's.
class Reader {
 public:
  Reader(v3_bstream** stream, const unsigned char* head, int32_t headSize)
      : stream(stream), head(head), headSize(headSize) {}

  v3_result read(unsigned char* out, int32_t size) {
    // With a head of 6 bytes, the first word comes from the head alone, and the second takes 2
    // bytes from it and 2 from the stream.
    const int32_t fromHead = size < headSize - used ? size : headSize - used;
    std::memcpy(out, head + used, static_cast<size_t>(fromHead));
    used += fromHead;
    if (fromHead == size) return V3_OK;
    return readExactly(stream, out + fromHead, size - fromHead);
  }

  template <class... Words>
  v3_result words(Words&... w) {
    // The fold runs left to right and stops reading at the first failure, so the words after that
    // one keep their old values.
    v3_result result = V3_OK;
    ((result = result == V3_OK ? word(w) : result), ...);
    return result;
  }

  v3_result skip(int32_t size) {
    // The buffer bounds size: the largest skip asked for is kBankReserved, which just fits.
    unsigned char scrap[kBankReserved];
    return read(scrap, size);
  }

 private:
  v3_result word(uint32_t& w) {
    unsigned char b[4];
    const v3_result result = read(b, 4);
    w = bigEndian(b);
    return result;
  }

  v3_bstream** stream;
  const unsigned char* head;
  int32_t headSize;
  int32_t used = 0;
};

}  // namespace

bool startsAsVst2State(const unsigned char* first) {
  const uint32_t magic = bigEndian(first);
  return magic == kWrapper || magic == kContainer;
}

v3_result readVst2Chunk(v3_bstream** stream, const unsigned char* head, int32_t headSize, uint32_t pluginId,
                        unsigned char* chunk, int32_t chunkSize) {
  Reader in(stream, head, headSize);
  uint32_t magic = 0;
  v3_result result = in.words(magic);
  if (result == V3_OK && magic == kWrapper) {
    uint32_t size = 0, version = 0, bypass = 0;
    // The code after the wrapper goes into magic again, so the container test below serves both
    // the wrapped and the bare form.
    result = in.words(size, version, bypass, magic);
    if (result == V3_OK && size != kWrapperSize) return V3_INVALID_ARG;
  }
  if (result != V3_OK) return result;
  if (magic != kContainer) return V3_INVALID_ARG;

  uint32_t size = 0, kind = 0, formatVersion = 0, id = 0, pluginVersion = 0, count = 0;
  result = in.words(size, kind, formatVersion, id, pluginVersion, count);
  if (result != V3_OK) return result;
  int32_t skipped = 0;
  if (kind == kBankChunk)
    skipped = formatVersion >= 1 ? kBankReserved : 0;
  else if (kind == kProgramChunk)
    skipped = kProgramName;
  else
    return V3_INVALID_ARG;
  if (id != pluginId) return V3_INVALID_ARG;

  uint32_t declaredChunkSize = 0;
  result = in.skip(skipped);
  if (result == V3_OK) result = in.words(declaredChunkSize);
  if (result != V3_OK) return result;
  // The container's size counts what follows it. For a 12-byte chunk a program needs 24 + 28 + 12
  // = 64, and a bank of format version 1 or above 24 + 128 + 12 = 164. The sum is 64 bits wide so
  // that it cannot wrap round to match a wrong size.
  const uint64_t rest = 4 * kContainerWords + static_cast<uint64_t>(skipped) + static_cast<uint64_t>(chunkSize);
  if (declaredChunkSize != static_cast<uint32_t>(chunkSize) || size != rest) return V3_INVALID_ARG;
  return in.read(chunk, chunkSize);
}

}  // namespace vst3
