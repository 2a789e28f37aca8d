// Reads a fuzzer's input front to back as small decisions; past the end
// every read gives zero, so any input is a complete program of calls. Kept
// this simple so that seed inputs can be written by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }

  std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | u8() << 8); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(u16()) | static_cast<std::uint32_t>(u16()) << 16; }
  std::uint64_t u64() { return static_cast<std::uint64_t>(u32()) | static_cast<std::uint64_t>(u32()) << 32; }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  float floatBits() {
    const std::uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

  // The next count bytes (fewer at the end of the input).
  std::vector<std::uint8_t> bytes(std::size_t count) {
    const std::size_t left = at_ < size_ ? size_ - at_ : 0;
    const std::size_t n = count < left ? count : left;
    std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};
