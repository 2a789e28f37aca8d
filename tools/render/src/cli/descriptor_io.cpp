/*
 * Answers libsndfile's requests for length, position and data with system calls on one descriptor,
 * finding its object through the user data pointer. Transfers repeat until the count is met, the
 * file ends or the system fails, and failures are recorded for the owner to ask about later. The
 * position is the descriptor's own, so moving it elsewhere would mislead libsndfile.
 */
#include "cli/descriptor_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace render {
namespace {

DescriptorIo& io(void* self) { return *static_cast<DescriptorIo*>(self); }

}  // namespace

SF_VIRTUAL_IO* DescriptorIo::callbacks() {
  // Filled by position: the order must match the members of SF_VIRTUAL_IO.
  static SF_VIRTUAL_IO table{length, seek, read, write, tell};
  return &table;
}

void DescriptorIo::fail(int code) {
  // Later failures never replace the first.
  if (error_ == 0) error_ = code;
}

sf_count_t DescriptorIo::length(void* self) {
  struct stat status;
  if (fstat(io(self).fd_, &status) != 0) {
    io(self).fail(errno);
    return -1;
  }
  return status.st_size;
}

sf_count_t DescriptorIo::seek(sf_count_t offset, int whence, void* self) {
  const off_t at = lseek(io(self).fd_, offset, whence);
  if (at < 0) io(self).fail(errno);
  return at;
}

// Whole counts unless the file ends or the system fails: read() and write()
// may move fewer bytes than asked, and a signal may cut them short.
sf_count_t DescriptorIo::read(void* buffer, sf_count_t count, void* self) {
  char* bytes = static_cast<char*>(buffer);
  sf_count_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(io(self).fd_, bytes + done, static_cast<size_t>(count - done));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      io(self).fail(errno);
      break;
    }
    done += n;
  }
  return done;
}

sf_count_t DescriptorIo::write(const void* buffer, sf_count_t count, void* self) {
  const char* bytes = static_cast<const char*>(buffer);
  sf_count_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(io(self).fd_, bytes + done, static_cast<size_t>(count - done));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      io(self).fail(n < 0 ? errno : EIO);  // 0 would never progress
      break;
    }
    // If 1000 of 4096 bytes went out, the next round asks for 3096 from offset 1000.
    done += n;
  }
  return done;
}

sf_count_t DescriptorIo::tell(void* self) { return seek(0, SEEK_CUR, self); }

}  // namespace render
