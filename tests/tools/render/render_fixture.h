// What the renderer's tests share: audio files written and read back through
// libsndfile, and a fixture that runs the tools in a directory of its own.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace render_test {

inline constexpr int kRate = 44100;
inline constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
// What kaltro-render writes a float WAV as: with the extensible format chunk.
inline constexpr int kFloatWavex = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT;

struct Audio {
  int format = 0;
  int channels = 0;
  int rate = 0;
  std::vector<double> samples;  // interleaved
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
  double at(size_t frame, int channel) const { return samples[frame * static_cast<size_t>(channels) + channel]; }
};

// Integer formats are written from exact integers, so that what is read
// back is the same value whatever a writer's float scaling.
void writeAudio(const std::string& path, int format, int channels, const std::vector<double>& samples);
Audio readAudio(const std::string& path);

// A signal rounded to what a 16-bit file holds: a swept sine with noise on
// the left, a detuned saw on the right.
std::vector<double> testSignal(size_t frames, int channels);

std::string fileBytes(const std::string& path);
// text quoted for the shell.
std::string quoted(const std::string& text);
// "kaltro-render" and args, spaced, for a case's trace.
std::string renderLine(const std::vector<std::string>& args);
// How this machine starts one of the build's tools: the emulator's words
// before its path in the aarch64 build (under qemu-user), the path alone
// natively.
std::vector<std::string> toolCommand(const std::string& tool);

class RenderTest : public ::testing::Test {
 protected:
  struct Run {
    int status;  // 128 + the signal for one that ended it
    std::string out;
    std::string err;
  };

  void SetUp() override;
  void TearDown() override;

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // shellPrefix runs in the same shell just before the tool, e.g. a ulimit.
  Run run(const std::string& tool, const std::vector<std::string>& args, const std::string& shellPrefix = "") const;
  Run render(const std::vector<std::string>& args, const std::string& shellPrefix = "") const {
    return run(KALTRO_RENDER_PATH, args, shellPrefix);
  }
  // kaltro-render with standard output and error on a terminal of its own
  // (a pseudo-terminal), all it wrote there in out.
  Run renderOnTerminal(const std::vector<std::string>& args) const;
  // A render that must work, and say nothing on a short file.
  void expectRenders(const std::vector<std::string>& args) const;

  std::filesystem::path dir_;
};

}  // namespace render_test
