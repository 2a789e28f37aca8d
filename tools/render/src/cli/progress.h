// What a render tells on standard error as it runs: on a terminal, a line
// rewritten in place with the share done, the speed and the time left; and
// one summary line at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "cli/output_levels.h"

namespace render {

class Progress {
 public:
  // label names the render in both lines. Nothing is shown when quiet, and
  // no progress line unless standard error is a terminal.
  Progress(std::string label, int64_t totalFrames, int sampleRate, bool quiet);

  // [render loop] Redraws the line at most ten times a second.
  void update(int64_t framesDone);
  // Clears the line, for a message or the summary.
  void clear();
  // Clears the line and prints the summary: on a terminal, and elsewhere
  // when samples were clipped; never when quiet.
  void finish(const OutputLevels& levels);

 private:
  double elapsedSeconds() const;

  std::string label_;
  int64_t total_;
  int sampleRate_;
  bool quiet_;
  bool terminal_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point shown_{};  // the last redraw
  bool drawn_ = false;
};

// The lines' texts, after "kaltro-render: LABEL ".
// " 42%, 12.3x real time, 0:07 left"
std::string progressText(int64_t done, int64_t total, int sampleRate, double elapsedSeconds);
// "220500 frames (0:05) in 0.41 s, 12.2x real time; peak -3.1 dBFS" (or
// "; silent"), and for an output that clipped "; 1234 samples clipped at
// full scale".
std::string summaryText(int64_t frames, int sampleRate, double elapsedSeconds, const OutputLevels& levels);
// "-3.1 dBFS", "+1.9 dBFS", "silent".
std::string levelText(double peak);
// "0:07", "12:34", "1:02:03".
std::string clockText(double seconds);

}  // namespace render
