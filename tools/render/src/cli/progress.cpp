#include "cli/progress.h"

#include <unistd.h>

#include <cstdio>

namespace render {

Progress::Progress(const std::string& label, int64_t totalFrames, int sampleRate, bool quiet)
    : label_(label),
      total_(totalFrames),
      enabled_(!quiet && sampleRate > 0 &&
               static_cast<double>(totalFrames) > kProgressThresholdSeconds * static_cast<double>(sampleRate)),
      terminal_(isatty(STDERR_FILENO) == 1),
      step_(terminal_ ? 1 : 25) {}

void Progress::update(int64_t framesDone) {
  if (!enabled_) return;
  const int percent = static_cast<int>(framesDone * 100 / total_);
  const int figure = percent - percent % step_;
  if (figure == shown_) return;
  shown_ = figure;
  if (terminal_) {
    std::fprintf(stderr, "\rkaltro-render: %s %3d%%", label_.c_str(), figure);
  } else {
    std::fprintf(stderr, "kaltro-render: %s %d%%\n", label_.c_str(), figure);
  }
}

void Progress::finish() {
  if (enabled_ && terminal_ && shown_ >= 0) std::fputc('\n', stderr);
}

}  // namespace render
