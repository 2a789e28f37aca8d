// A ByteStream over two file descriptors, one read and one written: the
// render host's standard input and output, or kaltro-render's pipes to them.
#pragma once

#include "wine/render_protocol.h"

namespace render {

class DescriptorStream final : public protocol::ByteStream {
 public:
  DescriptorStream(int in, int out) : in_(in), out_(out) {}

  size_t read(void* bytes, size_t count) override;
  // A reader that has gone fails the write, rather than raising SIGPIPE.
  bool write(const void* bytes, size_t count) override;

 private:
  int in_;
  int out_;
};

}  // namespace render
