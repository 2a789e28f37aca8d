// What kaltro-render and kaltro-renderhost.exe, which runs a Windows plug-in
// under wine for it, say to each other over the host's standard input and
// output: a request, then its answer, one at a time. A message is a header
// (what it is, and how many payload bytes follow) and its payload. Each end
// checks a count against what that message may hold before reading a byte of
// it, and refuses a stream that ends inside a message. Both ends run on x86,
// so values travel in their little-endian memory form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace render::protocol {

// Requests, with their payloads (-> the answer's).
constexpr uint32_t kDescribe = 1;      // -> i32 inputs, i32 outputs, text why not 32-bit, text why not
                                       //    64-bit, u32 count, count x (i32 number, text name)
constexpr uint32_t kStart = 2;         // f64 rate, i32 block size, u32 precision ->
constexpr uint32_t kSetParameter = 3;  // i32 number, f32 value ->
constexpr uint32_t kProcess = 4;       // u32 frames, each input's samples -> each output's samples
constexpr uint32_t kList = 5;          // -> u32 count, count x (i32 number, f32 default, a text per listed
                                       //    value), in the order described; may change the values
// A text is a u32 byte count and the bytes.

// Answers.
constexpr uint32_t kDone = 0;     // the payload the request asks for
constexpr uint32_t kRefused = 1;  // text: why the plug-in cannot; the host serves on
constexpr uint32_t kBroken = 2;   // text: what is wrong with the request; the host then ends

constexpr uint32_t kPrecisionSingle = 0;
constexpr uint32_t kPrecisionDouble = 1;

constexpr uint32_t kMaxChannels = 64;
constexpr uint32_t kMaxParameters = 4096;
constexpr uint32_t kMaxBlockFrames = 65536;
constexpr uint32_t kMaxName = 1024;    // bytes of a parameter name or value text
constexpr uint32_t kMaxReason = 4096;  // bytes of a reason
constexpr size_t kHeaderBytes = 8;
constexpr size_t kMaxReasonPayload = 4 + kMaxReason;
constexpr size_t kMaxDescription = 4 + 4 + 2 * kMaxReasonPayload + 4 + kMaxParameters * (4 + 4 + kMaxName);
constexpr size_t kListedTexts = 3;
constexpr size_t kMaxListing = 4 + kMaxParameters * (4 + 4 + kListedTexts * (4 + kMaxName));
constexpr size_t kStartBytes = 8 + 4 + 4;
constexpr size_t kSetParameterBytes = 4 + 4;

// The largest process request or answer for a block: frames and the samples.
constexpr size_t blockBytes(uint32_t channels, uint32_t frames, size_t sampleBytes) {
  return 4 + size_t{channels} * frames * sampleBytes;
}

// Both ends of a pipe pair: the host's standard input and output, or
// kaltro-render's ends of them.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Reads up to count bytes, fewer only where the stream ends or fails.
  virtual size_t read(void* bytes, size_t count) = 0;
  // Writes all count bytes; false if the stream fails first.
  virtual bool write(const void* bytes, size_t count) = 0;
};

enum class Received { Message, End, Short, Oversized };

// "ends inside a message" and the like, for a reason.
const char* receivedName(Received outcome);

// One message, header and payload in one buffer. Make room once for the
// largest message expected (reserve); then building, sending and receiving
// messages of that size allocates nothing.
class Message {
 public:
  void reserve(size_t payloadBytes) { bytes_.reserve(kHeaderBytes + payloadBytes); }

  void begin(uint32_t what);
  void put(const void* data, size_t count) {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), from, from + count);
  }
  template <typename T>
  void put(T value) {
    static_assert(std::is_arithmetic_v<T>, "a fixed-size number");
    put(&value, sizeof value);
  }
  // Cut to limit bytes, as the receiver would refuse a longer one.
  void putText(const std::string& text, uint32_t limit);
  bool send(ByteStream& stream);

  // A header, then (once the caller knows what it may hold) its payload;
  // End is a stream that ends before the header's first byte, Oversized a
  // count above limit, of which nothing is read.
  Received receiveHeader(ByteStream& stream);
  Received receivePayload(ByteStream& stream, size_t limit);

  uint32_t what() const { return what_; }
  size_t payloadBytes() const { return count_; }

  // Reading the payload in order: false, taking nothing, past its end.
  bool take(void* data, size_t count);
  template <typename T>
  bool take(T& value) {
    static_assert(std::is_arithmetic_v<T>, "a fixed-size number");
    return take(&value, sizeof value);
  }
  bool takeText(std::string& text, uint32_t limit);
  bool takenAll() const { return taken_ == bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t what_ = 0;
  size_t count_ = 0;
  size_t taken_ = 0;
};

}  // namespace render::protocol
