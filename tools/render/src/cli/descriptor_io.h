// libsndfile's virtual I/O over an open file descriptor. It keeps the
// system's reason for the first failed call, because libsndfile reports some
// failures in its own words (a FLAC frame that could not be written comes out
// as an encoder error) and some not at all (a header rewritten at close).
#pragma once

#include <sndfile.h>

namespace render {

class DescriptorIo {
 public:
  explicit DescriptorIo(int fd) : fd_(fd) {}

  DescriptorIo(const DescriptorIo&) = delete;
  DescriptorIo& operator=(const DescriptorIo&) = delete;

  // The callbacks, each given a DescriptorIo as its user data.
  static SF_VIRTUAL_IO* callbacks();

  // errno of the first failed call, 0 while none has failed.
  int error() const { return error_; }

 private:
  static sf_count_t length(void* self);
  static sf_count_t seek(sf_count_t offset, int whence, void* self);
  static sf_count_t read(void* buffer, sf_count_t count, void* self);
  static sf_count_t write(const void* buffer, sf_count_t count, void* self);
  static sf_count_t tell(void* self);

  void fail(int code);

  int fd_;
  int error_ = 0;
};

}  // namespace render
