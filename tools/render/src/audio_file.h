// Audio files through libsndfile: the input read block by block, the output
// written the same way, and the check that keeps the output off any input.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

namespace render {

class SoundFile {
 public:
  // Null, and a reason in error, if path is no audio file libsndfile reads.
  static std::unique_ptr<SoundFile> openRead(const std::string& path, std::string& error);
  // Creates or truncates path. Integer formats clip rather than wrap.
  static std::unique_ptr<SoundFile> openWrite(const std::string& path, int format, int channels,
                                              int sampleRate, std::string& error);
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

  // Interleaved frames; reads return fewer at the end of the file (0 there
  // or on an error, which lastError() then names).
  int64_t read(float* frames, int64_t count) { return sf_readf_float(file_, frames, count); }
  int64_t read(double* frames, int64_t count) { return sf_readf_double(file_, frames, count); }
  int64_t write(const float* frames, int64_t count) { return sf_writef_float(file_, frames, count); }
  int64_t write(const double* frames, int64_t count) { return sf_writef_double(file_, frames, count); }
  std::string lastError() const;
  bool hasError() const { return sf_error(file_) != SF_ERR_NO_ERROR; }

  // Closes the file and reports whether everything reached it.
  bool close(std::string& error);

 private:
  SoundFile(SNDFILE* file, const SF_INFO& info, std::string path) : file_(file), info_(info), path_(std::move(path)) {}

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
