/*
 * Works out a sound file's length in frames from its header alone. promisedFrames turns away
 * codings without a fixed frame size, then picks a reader by container. Each reader checks the
 * 12-byte file head and steps from chunk to chunk until it finds the length or a read comes up
 * short, which gives nullopt. All reads name their own offset, so the descriptor's position stays
 * where it was.
 */
#include "cli/promised_frames.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstring>

namespace render {
namespace {

// A short read counts as failure, which is also how the chunk loops end at the end of the file.
bool readAt(int fd, int64_t offset, unsigned char* bytes, size_t count) {
  return pread(fd, bytes, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

// Lowest byte first: 44 AC 00 00 in hex gives 44100. At most 8 bytes fit.
uint64_t little(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

uint64_t big(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

bool isId(const unsigned char* bytes, const char* id) { return std::memcmp(bytes, id, 4) == 0; }

// RIFF (and RF64, whose ds64 chunk holds the sizes too large for 32 bits):
// the data chunk's size over the fmt chunk's block of one frame.
std::optional<int64_t> riffFrames(int fd) {
  unsigned char head[12];
  if (!readAt(fd, 0, head, sizeof head) || !isId(head + 8, "WAVE")) return std::nullopt;
  const bool rf64 = isId(head, "RF64");
  if (!rf64 && !isId(head, "RIFF")) return std::nullopt;
  // Stays 0 if no ds64 chunk comes before the data, and the length then counts as open.
  uint64_t longDataSize = 0;
  uint64_t blockAlign = 0;
  unsigned char chunk[8];
  for (int64_t at = 12; readAt(fd, at, chunk, sizeof chunk);) {
    const uint64_t size = little(chunk + 4, 4);
    unsigned char body[16];
    if (isId(chunk, "ds64") && readAt(fd, at + 8, body, 16)) longDataSize = little(body + 8, 8);
    // Must come before the data chunk; otherwise blockAlign is still 0 and there is no answer.
    if (isId(chunk, "fmt ") && readAt(fd, at + 8, body, 14)) blockAlign = little(body + 12, 2);
    if (isId(chunk, "data")) {
      const uint64_t dataSize = rf64 && size == 0xFFFFFFFFu ? longDataSize : size;
      const bool open = dataSize == 0 || dataSize == 0xFFFFFFFFu;
      if (open || blockAlign == 0) return std::nullopt;
      // For 16-bit stereo a frame is 4 bytes, so 882000 bytes make 220500 frames.
      return static_cast<int64_t>(dataSize / blockAlign);
    }
    // Chunks are padded to an even length: a size of 15 moves on by 8 + 16 bytes.
    at += 8 + static_cast<int64_t>(size + (size & 1));
  }
  return std::nullopt;
}

// AIFF and AIFC: the COMM chunk's frame count.
std::optional<int64_t> aiffFrames(int fd) {
  unsigned char head[12];
  if (!readAt(fd, 0, head, sizeof head) || !isId(head, "FORM")) return std::nullopt;
  if (!isId(head + 8, "AIFF") && !isId(head + 8, "AIFC")) return std::nullopt;
  unsigned char chunk[8];
  for (int64_t at = 12; readAt(fd, at, chunk, sizeof chunk);) {
    const uint64_t size = big(chunk + 4, 4);
    unsigned char body[6];
    if (isId(chunk, "COMM")) {
      if (!readAt(fd, at + 8, body, sizeof body)) return std::nullopt;
      // The count follows the two-byte channel number.
      return static_cast<int64_t>(big(body + 2, 4));
    }
    at += 8 + static_cast<int64_t>(size + (size & 1));
  }
  return std::nullopt;
}

// In block codings such as ADPCM one block holds many frames, so size over block would count
// blocks.
bool fixedBlockCoding(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<int64_t> promisedFrames(int fd, int format) {
  if (!fixedBlockCoding(format)) return std::nullopt;
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
      return riffFrames(fd);
    case SF_FORMAT_AIFF:
      return aiffFrames(fd);
    default:
      return std::nullopt;
  }
}

}  // namespace render
