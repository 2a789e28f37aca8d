// The progress line on stderr for long files: rewritten in place on a
// terminal, a plain line every quarter otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace render {

// Files longer than this many seconds get a progress line.
inline constexpr double kProgressThresholdSeconds = 5.0;

class Progress {
 public:
  Progress(const std::string& label, int64_t totalFrames, int sampleRate, bool quiet);

  // [render loop] Prints nothing unless the shown figure changes.
  void update(int64_t framesDone);
  // Ends a line rewritten in place.
  void finish();

 private:
  std::string label_;
  int64_t total_;
  bool enabled_;
  bool terminal_;
  int step_;  // percent between printed figures
  int shown_ = -1;
};

}  // namespace render
