#include "wine/descriptor_stream.h"

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace render {
namespace {

// A count each call can take on either platform (Windows' is an unsigned int).
constexpr size_t kMostPerCall = 1u << 30;

size_t chunk(size_t count) { return count < kMostPerCall ? count : kMostPerCall; }

#if defined(_WIN32)
long readSome(int fd, void* bytes, size_t count) { return _read(fd, bytes, static_cast<unsigned>(chunk(count))); }
long writeSome(int fd, const void* bytes, size_t count) {
  return _write(fd, bytes, static_cast<unsigned>(chunk(count)));
}
#else
long readSome(int fd, void* bytes, size_t count) { return ::read(fd, bytes, chunk(count)); }

// SIGPIPE is held while writing and, if the write raised it, taken back,
// so that it neither ends the process nor waits for a later unblock.
long writeSome(int fd, const void* bytes, size_t count) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const long written = ::write(fd, bytes, chunk(count));
  if (written < 0 && errno == EPIPE && !wasPending) {
    const int saved = errno;
    sigpending(&pending);
    int taken = 0;
    if (sigismember(&pending, SIGPIPE)) sigwait(&pipeSignal, &taken);
    errno = saved;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written;
}
#endif

}  // namespace

size_t DescriptorStream::read(void* bytes, size_t count) {
  auto* at = static_cast<char*>(bytes);
  size_t done = 0;
  while (done < count) {
    const long got = readSome(in_, at + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool DescriptorStream::write(const void* bytes, size_t count) {
  const auto* at = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < count) {
    const long written = writeSome(out_, at + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace render
