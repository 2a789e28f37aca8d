/*
 * Builds and reads the messages both ends exchange: a header of two 4-byte numbers, the kind or
 * status and the payload's length, and then the payload. Writing goes begin, put, send; reading
 * goes receiveHeader, receivePayload, take. Both use one buffer, in which taken_ marks how far
 * reading has got.
 */
#include "wine/render_protocol.h"

namespace render::protocol {

const char* receivedName(Received outcome) {
  switch (outcome) {
    case Received::Message: return "a message";
    case Received::End: return "the end of the stream";
    case Received::Short: return "a stream that ends inside a message";
    case Received::Oversized: return "a message longer than its kind may be";
  }
  return "?";
}

void Message::begin(uint32_t what) {
  // Leaves space for the header, which send fills in once the payload's length is known.
  bytes_.resize(kHeaderBytes);
  what_ = what;
  count_ = 0;
  taken_ = kHeaderBytes;
}

void Message::putText(const std::string& text, uint32_t limit) {
  // Longer text is cut by bytes: with a limit of 4, "abcdef" goes out as the count 4 and "abcd".
  const auto count = static_cast<uint32_t>(text.size() < limit ? text.size() : limit);
  put(count);
  put(text.data(), count);
}

bool Message::send(ByteStream& stream) {
  count_ = bytes_.size() - kHeaderBytes;
  const auto count = static_cast<uint32_t>(count_);
  std::memcpy(bytes_.data(), &what_, 4);
  std::memcpy(bytes_.data() + 4, &count, 4);
  return stream.write(bytes_.data(), bytes_.size());
}

Received Message::receiveHeader(ByteStream& stream) {
  bytes_.resize(kHeaderBytes);
  taken_ = kHeaderBytes;
  // Cleared first, so that a header cut short reports kind 0 and not the previous message's.
  what_ = 0;
  count_ = 0;
  const size_t got = stream.read(bytes_.data(), kHeaderBytes);
  if (got == 0) return Received::End;
  if (got < kHeaderBytes) return Received::Short;
  uint32_t count = 0;
  std::memcpy(&what_, bytes_.data(), 4);
  std::memcpy(&count, bytes_.data() + 4, 4);
  count_ = count;
  return Received::Message;
}

Received Message::receivePayload(ByteStream& stream, size_t limit) {
  // Checked before the buffer grows, so a wrong length cannot cause a huge allocation.
  if (count_ > limit) return Received::Oversized;
  bytes_.resize(kHeaderBytes + count_);
  if (stream.read(bytes_.data() + kHeaderBytes, count_) < count_) return Received::Short;
  return Received::Message;
}

bool Message::take(void* data, size_t count) {
  if (count > bytes_.size() - taken_) return false;
  std::memcpy(data, bytes_.data() + taken_, count);
  taken_ += count;
  return true;
}

bool Message::takeText(std::string& text, uint32_t limit) {
  uint32_t count = 0;
  const size_t before = taken_;
  if (!take(count) || count > limit || count > bytes_.size() - taken_) {
    // Puts back the count as well, so a failed call takes nothing.
    taken_ = before;
    return false;
  }
  text.assign(reinterpret_cast<const char*>(bytes_.data() + taken_), count);
  taken_ += count;
  return true;
}

}  // namespace render::protocol
