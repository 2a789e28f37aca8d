/*
 * Turns frame counts, seconds and peaks into text and draws it on standard error. The free
 * functions keep no state; Progress holds the label, total and start time and passes them on. The
 * caller runs update as frames are done, then finish, which clears the line before its summary.
 * After clear, the next update draws at once.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace render {
namespace {

constexpr std::chrono::milliseconds kRedrawEvery{100};

std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Empty while no time has passed, which avoids dividing by zero; callers then leave the speed out.
std::string speedText(double audioSeconds, double elapsedSeconds) {
  return elapsedSeconds > 0 ? printed("%.1fx real time", audioSeconds / elapsedSeconds) : "";
}

}  // namespace

std::string clockText(double seconds) {
  // Rounding comes before the split into fields, so 59.6 gives 1:00 and not 0:60.
  const auto whole = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

std::string levelText(double peak) {
  // Written as a negation so that NaN is caught along with zero before the logarithm.
  if (!(peak > 0)) return "silent";
  // A plus sign only past full scale.
  return printed(peak > 1.0 ? "%+.1f dBFS" : "%.1f dBFS", 20.0 * std::log10(peak));
}

std::string progressText(int64_t done, int64_t total, int sampleRate, double elapsedSeconds) {
  // Rounds down, so 999 of 1000 frames shows 99%; an empty file counts as done.
  const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
  char head[16];
  std::snprintf(head, sizeof head, "%3d%%", percent);
  std::string text = head;
  const std::string speed = speedText(static_cast<double>(done) / sampleRate, elapsedSeconds);
  if (!speed.empty() && done > 0) {
    // Takes the average speed so far for the rest: 30 of 100 frames in 3 s leaves 7 s.
    const double left = elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done);
    text += ", " + speed + ", " + clockText(left) + " left";
  }
  return text;
}

std::string summaryText(int64_t frames, int sampleRate, double elapsedSeconds, const OutputLevels& levels) {
  const double audioSeconds = static_cast<double>(frames) / sampleRate;
  std::string text = std::to_string(frames) + " frames (" + clockText(audioSeconds) + ") in " +
                     (elapsedSeconds < 60 ? printed("%.2f s", elapsedSeconds) : clockText(elapsedSeconds));
  const std::string speed = speedText(audioSeconds, elapsedSeconds);
  if (!speed.empty()) text += ", " + speed;
  text += levels.peak() > 0 ? "; peak " + levelText(levels.peak()) : "; silent";
  if (levels.clipped() > 0) text += "; " + std::to_string(levels.clipped()) + " samples clipped at full scale";
  return text;
}

Progress::Progress(std::string label, int64_t totalFrames, int sampleRate, bool quiet)
    : label_(std::move(label)),
      total_(totalFrames),
      sampleRate_(sampleRate),
      quiet_(quiet),
      terminal_(isatty(STDERR_FILENO) == 1),
      started_(std::chrono::steady_clock::now()) {}

double Progress::elapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void Progress::update(int64_t framesDone) {
  if (quiet_ || !terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - shown_ < kRedrawEvery) return;
  shown_ = now;
  drawn_ = true;
  // \033[K clears what a longer line before left.
  std::fprintf(stderr, "\rkaltro-render: %s %s\033[K",
               label_.c_str(), progressText(framesDone, total_, sampleRate_, elapsedSeconds()).c_str());
}

void Progress::clear() {
  // drawn_ is set only past update's quiet and terminal checks, so no escape codes reach a
  // redirected stream.
  if (drawn_) std::fputs("\r\033[K", stderr);
  drawn_ = false;
}

void Progress::finish(const OutputLevels& levels) {
  clear();
  if (quiet_ || !(terminal_ || levels.clipped() > 0)) return;
  // Reports total_, not the last count given to update, so this suits a completed render.
  std::fprintf(stderr, "kaltro-render: %s: %s\n", label_.c_str(),
               summaryText(total_, sampleRate_, elapsedSeconds(), levels).c_str());
}

}  // namespace render
