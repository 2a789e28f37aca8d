/*
 * Opens sound files through libsndfile and ties each handle to a SoundFile, which closes it at the
 * latest when destroyed. A failed open gives null and a reason in error. Paths go through filePath
 * on their way to the system, while messages show them as the caller gave them. Two helpers
 * outside the class name a format and tell whether two paths lead to one file.
 */
#include "audio_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace render {
namespace {

// libsndfile reads "-" as standard input and writes it as standard output;
// here it is only ever a file of that name.
std::string filePath(const std::string& path) { return path == "-" ? "./-" : path; }

}  // namespace

std::unique_ptr<SoundFile> SoundFile::openRead(const std::string& path, std::string& error) {
  struct stat status;
  if (stat(filePath(path).c_str(), &status) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  // stat follows symbolic links, so a link to a regular file passes, while folders, pipes and
  // devices are refused before libsndfile opens them.
  if (!S_ISREG(status.st_mode)) {
    error = "cannot read " + path + ": not a regular file";
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(filePath(path).c_str(), SFM_READ, &info);
  if (!file) {
    // With no handle to ask, a null one gives the reason of the failed open.
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  return std::unique_ptr<SoundFile>(new SoundFile(file, info, path));
}

std::unique_ptr<SoundFile> SoundFile::openWrite(const std::string& path, int format, int channels,
                                                int sampleRate, std::string& error) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  SNDFILE* file = sf_open(filePath(path).c_str(), SFM_WRITE, &info);
  if (!file) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  // Float and double samples can hold values beyond full scale, so only the other encodings are
  // clipped.
  const int subtype = format & SF_FORMAT_SUBMASK;
  if (subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE) {
    // A resonant filter's peaks can pass full scale: pin them there.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  }
  return std::unique_ptr<SoundFile>(new SoundFile(file, info, path));
}

// Checks the combination alone; no file is opened or created.
bool SoundFile::canWrite(int format, int channels, int sampleRate) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  return sf_format_check(&info) == SF_TRUE;
}

SoundFile::~SoundFile() {
  if (file_) sf_close(file_);
}

std::string SoundFile::lastError() const { return sf_strerror(file_); }

// Reports a failure to finish the file, which the destructor would drop. Call it once, as the last
// use of the handle.
bool SoundFile::close(std::string& error) {
  const int result = sf_close(file_);
  // Cleared whatever the result, so that the destructor does not close the handle again.
  file_ = nullptr;
  if (result != 0) {
    error = "cannot finish " + path_ + ": " + sf_error_number(result);
    return false;
  }
  return true;
}

std::string formatName(int format) {
  SF_FORMAT_INFO major{};
  major.format = format & SF_FORMAT_TYPEMASK;
  SF_FORMAT_INFO subtype{};
  subtype.format = format & SF_FORMAT_SUBMASK;
  // Type and encoding are looked up separately, each by its own bits: 0x010002 splits into
  // 0x010000 and 0x0002. If either is unknown, the whole number is shown instead.
  const bool known = sf_command(nullptr, SFC_GET_FORMAT_INFO, &major, sizeof major) == 0 &&
                     sf_command(nullptr, SFC_GET_FORMAT_INFO, &subtype, sizeof subtype) == 0;
  if (!known) {
    char text[32];
    std::snprintf(text, sizeof text, "format 0x%06X", static_cast<unsigned>(format));
    return text;
  }
  return std::string(major.name) + ", " + subtype.name;
}

// Compares device and inode, so links and different spellings of a path count as the same file. A
// path that does not exist yet matches nothing.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (stat(filePath(a).c_str(), &first) != 0 || stat(filePath(b).c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace render
