/*
 * Opens sound files with libsndfile working through a file descriptor, so that the system's own
 * error can be told apart from libsndfile's. Reading opens the path itself and refuses a file
 * shorter than its header promises; writing uses a descriptor the caller opened and keeps. Both
 * end in the same object, whose DescriptorIo must outlive the libsndfile handle that calls it. A
 * writer should finish with close(), because the destructor also closes the handle but drops the
 * result.
 */
#include "cli/audio_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cli/promised_frames.h"

namespace render {

// The DescriptorIo is moved by pointer, so the address already given to libsndfile stays valid.
SoundFile::SoundFile(std::unique_ptr<DescriptorIo> io, int ownedFd, SNDFILE* file, const SF_INFO& info,
                     std::string path)
    : io_(std::move(io)), ownedFd_(ownedFd), file_(file), info_(info), path_(std::move(path)) {}

std::unique_ptr<SoundFile> SoundFile::openRead(const std::string& path, std::string& error) {
  // O_NONBLOCK: a named pipe must not hang the open before it is refused.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat status;
  // Asked of the open descriptor, not the path, so the answer is about the very file that will be
  // read.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = "cannot read " + path + ": not a regular file";
    ::close(fd);
    return nullptr;
  }
  auto io = std::make_unique<DescriptorIo>(fd);
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(DescriptorIo::callbacks(), SFM_READ, &info, io.get());
  if (!file) {
    // Without a handle, sf_strerror(nullptr) gives the reason of the failed open. The descriptor
    // is closed by hand here because no SoundFile owns it yet.
    error = "cannot read " + path + ": " + (io->error() ? std::strerror(io->error()) : sf_strerror(nullptr));
    ::close(fd);
    return nullptr;
  }
  auto sound = std::unique_ptr<SoundFile>(new SoundFile(std::move(io), fd, file, info, path));
  // A header promising 1000 frames over 900 found is refused; no promise, or one of 900 or less,
  // passes. From here on sound's destructor closes both handle and descriptor.
  if (const auto promised = promisedFrames(fd, info.format); promised && *promised > info.frames) {
    error = path + " is truncated or damaged: its header promises " + std::to_string(*promised) +
            " frames, but it holds only " + std::to_string(info.frames);
    return nullptr;
  }
  return sound;
}

std::unique_ptr<SoundFile> SoundFile::openWrite(int fd, const std::string& name, int format, int channels,
                                                int sampleRate, bool rf64OnlyIfNeeded, std::string& error) {
  auto io = std::make_unique<DescriptorIo>(fd);
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  SNDFILE* file = sf_open_virtual(DescriptorIo::callbacks(), SFM_WRITE, &info, io.get());
  if (!file) {
    error = "cannot write " + name + ": " + (io->error() ? std::strerror(io->error()) : sf_strerror(nullptr));
    return nullptr;
  }
  const int subtype = format & SF_FORMAT_SUBMASK;
  if (subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE) {
    // A resonant filter's peaks can pass full scale: pin them there.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  }
  if (rf64OnlyIfNeeded && (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64) {
    sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  }
  // The -1 keeps the destructor from closing the caller's descriptor.
  return std::unique_ptr<SoundFile>(new SoundFile(std::move(io), -1, file, info, name));
}

bool SoundFile::canWrite(int format, int channels, int sampleRate) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  return sf_format_check(&info) == SF_TRUE;
}

SoundFile::~SoundFile() {
  // The handle goes first, since sf_close may still use the descriptor through the callbacks. It
  // is null after close().
  if (file_) sf_close(file_);
  if (ownedFd_ >= 0) ::close(ownedFd_);
}

std::string SoundFile::lastError() const {
  return systemFailed() ? std::strerror(io_->error()) : sf_strerror(file_);
}

bool SoundFile::close(std::string& error) {
  // sf_close can still write, so the system's error is looked at only afterwards. The handle is
  // gone whatever the result: clearing it prevents a second close, and nothing may be read or
  // written after this.
  const int result = sf_close(file_);
  file_ = nullptr;
  if (systemFailed()) {
    error = "cannot write " + path_ + ": " + std::strerror(io_->error());
    return false;
  }
  if (result != 0) {
    error = "cannot finish " + path_ + ": " + sf_error_number(result);
    return false;
  }
  return true;
}

std::string formatName(int format) {
  SF_FORMAT_INFO major{};
  // Container and subtype are looked up separately; the byte order bits are in neither mask and
  // show only in the hexadecimal fallback.
  major.format = format & SF_FORMAT_TYPEMASK;
  SF_FORMAT_INFO subtype{};
  subtype.format = format & SF_FORMAT_SUBMASK;
  const bool known = sf_command(nullptr, SFC_GET_FORMAT_INFO, &major, sizeof major) == 0 &&
                     sf_command(nullptr, SFC_GET_FORMAT_INFO, &subtype, sizeof subtype) == 0;
  if (!known) {
    char text[32];
    std::snprintf(text, sizeof text, "format 0x%06X", static_cast<unsigned>(format));
    return text;
  }
  return std::string(major.name) + ", " + subtype.name;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // A path that cannot be looked up, such as an output not created yet, counts as a different
  // file. Inode numbers are unique only within a device, hence both comparisons.
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace render
