// Audio files through libsndfile: the input read block by block, the output
// written the same way, and the check that keeps the output off any input.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "cli/descriptor_io.h"

namespace render {

class SoundFile {
 public:
  // Null, and a reason in error, if path is no regular file, no audio file
  // libsndfile reads, or holds fewer frames than its header promises.
  static std::unique_ptr<SoundFile> openRead(const std::string& path, std::string& error);
  // Writes into fd, an empty file open for reading and writing that the
  // caller keeps and closes; name is what messages call it. Integer formats
  // clip rather than wrap; with rf64OnlyIfNeeded, RF64 stays a WAV if it
  // turns out to fit.
  static std::unique_ptr<SoundFile> openWrite(int fd, const std::string& name, int format, int channels,
                                              int sampleRate, bool rf64OnlyIfNeeded, std::string& error);
  // Whether libsndfile can write format with this channel count and rate.
  static bool canWrite(int format, int channels, int sampleRate);
  ~SoundFile();

  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  int64_t frames() const { return info_.frames; }
  int channels() const { return info_.channels; }
  int sampleRate() const { return info_.samplerate; }
  int format() const { return info_.format; }
  const std::string& path() const { return path_; }

  // Interleaved frames; reads return fewer at the end of the file, and
  // hasError() then tells an error from the end.
  int64_t read(float* frames, int64_t count) { return sf_readf_float(file_, frames, count); }
  int64_t read(double* frames, int64_t count) { return sf_readf_double(file_, frames, count); }
  int64_t write(const float* frames, int64_t count) { return sf_writef_float(file_, frames, count); }
  int64_t write(const double* frames, int64_t count) { return sf_writef_double(file_, frames, count); }

  bool hasError() const { return systemFailed() || sf_error(file_) != SF_ERR_NO_ERROR; }
  // Whether the file itself could not be read or written, rather than its
  // contents not be decoded or encoded.
  bool systemFailed() const { return io_->error() != 0; }
  // The system's reason if it failed, else libsndfile's.
  std::string lastError() const;

  // Closes the file and reports whether everything reached it.
  bool close(std::string& error);

 private:
  SoundFile(std::unique_ptr<DescriptorIo> io, int ownedFd, SNDFILE* file, const SF_INFO& info, std::string path);

  std::unique_ptr<DescriptorIo> io_;  // libsndfile holds its address
  int ownedFd_;                       // -1 if the caller keeps the descriptor
  SNDFILE* file_;
  SF_INFO info_;
  std::string path_;
};

// A readable name for a libsndfile format, e.g. "WAV, 24-bit PCM".
std::string formatName(int format);

// True if both paths name one existing file, however reached (links,
// symbolic links, "..").
bool sameFile(const std::string& a, const std::string& b);

}  // namespace render
