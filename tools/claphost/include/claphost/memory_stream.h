// A host's streams over bytes in memory, for a plug-in's state.
#pragma once

#include <clap/stream.h>

#include <cstddef>
#include <vector>

namespace claphost {

class MemoryOutStream {
 public:
  MemoryOutStream();
  MemoryOutStream(const MemoryOutStream&) = delete;
  MemoryOutStream& operator=(const MemoryOutStream&) = delete;

  const clap_ostream* stream() const { return &stream_; }
  // ClapPlugin::saveState moves this out once the plug-in's save has returned true.
  std::vector<unsigned char> bytes;

 private:
  // Static, since clap_ostream holds a plain C function pointer, which cannot carry an object.
  static int64_t CLAP_ABI write(const clap_ostream* stream, const void* buffer, uint64_t size);
  clap_ostream stream_;
};

class MemoryInStream {
 public:
  explicit MemoryInStream(const std::vector<unsigned char>& bytes);
  MemoryInStream(const MemoryInStream&) = delete;
  MemoryInStream& operator=(const MemoryInStream&) = delete;

  const clap_istream* stream() const { return &stream_; }

 private:
  static int64_t CLAP_ABI read(const clap_istream* stream, void* buffer, uint64_t size);
  // A reference, not a copy: the caller's vector has to outlive the stream, as it does in
  // ClapPlugin::loadState.
  const std::vector<unsigned char>& bytes_;
  std::size_t at_ = 0;
  clap_istream stream_;
};

}  // namespace claphost
