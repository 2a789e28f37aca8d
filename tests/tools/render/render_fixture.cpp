#include "render_fixture.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace render_test {

namespace fs = std::filesystem;

void writeAudio(const std::string& path, int format, int channels, const std::vector<double>& samples) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = kRate;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_TRUE(file) << path << ": " << sf_strerror(nullptr);
  const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
  const int subtype = format & SF_FORMAT_SUBMASK;
  sf_count_t written = 0;
  if (subtype == SF_FORMAT_FLOAT) {
    written = sf_writef_double(file, samples.data(), frames);
  } else {
    std::vector<int> ints;
    for (double x : samples) ints.push_back(static_cast<int>(std::ldexp(x, 31)));
    written = sf_writef_int(file, ints.data(), frames);
  }
  EXPECT_EQ(written, frames);
  EXPECT_EQ(sf_close(file), 0);
}

Audio readAudio(const std::string& path) {
  Audio audio;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_TRUE(file) << path << ": " << sf_strerror(nullptr);
  if (!file) return audio;
  audio.format = info.format;
  audio.channels = info.channels;
  audio.rate = info.samplerate;
  audio.samples.resize(static_cast<size_t>(info.frames * info.channels));
  EXPECT_EQ(sf_readf_double(file, audio.samples.data(), info.frames), info.frames);
  sf_close(file);
  return audio;
}

std::vector<double> testSignal(size_t frames, int channels) {
  std::vector<double> x;
  uint32_t noise = 0x1234567u;
  for (size_t i = 0; i < frames; ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    const double t = static_cast<double>(i) / kRate;
    const double left = 0.5 * std::sin(2000.0 * t * t + 300.0 * t) + 0.2 * (static_cast<int32_t>(noise) * 0x1p-31);
    const double right = 0.6 * (2.0 * std::fmod(110.3 * t, 1.0) - 1.0);
    x.push_back(std::floor(left * 32768.0) / 32768.0);
    if (channels == 2) x.push_back(std::floor(right * 32768.0) / 32768.0);
  }
  return x;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void RenderTest::SetUp() {
  char pattern[] = "/tmp/kaltro-render-test-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  dir_ = pattern;
}

void RenderTest::TearDown() { fs::remove_all(dir_); }

RenderTest::Run RenderTest::run(const std::string& tool, const std::vector<std::string>& args,
                                const std::string& shellPrefix) const {
  // Beside the directory, so that its listing shows only what the tool left.
  const std::string errPath = dir_.string() + ".stderr";
  std::string command = shellPrefix + "exec " + quoted(tool);
  for (const std::string& arg : args) command += " " + quoted(arg);
  command += " 2>" + quoted(errPath) + " </dev/null";
  Run result{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return result;
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int wait = pclose(pipe);
  result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  result.err = fileBytes(errPath);
  fs::remove(errPath);
  return result;
}

void RenderTest::expectRenders(const std::vector<std::string>& args) const {
  const Run r = render(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
}

void RenderTest::expectSameAudioAsVst2(const std::string& plugin) const {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 2, 2));
  writeAudio(path("mono.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, testSignal(kRate / 4, 1));
  struct Case {
    std::vector<std::string> options;
    std::string input;
  };
  const std::vector<Case> cases = {
      {{}, "in.wav"},
      {{"--param", "Freq=0.3", "--param", "1=0.9"}, "in.wav"},
      {{"--ramp", "Freq=0.1:0.9", "--ramp", "Output=1:0.4", "--block", "64"}, "in.wav"},
      {{"--ramp", "freq=0.9:0.2", "--param", "Reso=0.7", "--block", "1000", "--precision", "64"}, "in.wav"},
      {{"--ramp", "Reso=0:1", "--block", "37", "--precision", "64", "--float-wav"}, "mono.wav"},
      {{"--param", "Output=0.5", "--rate", "96000"}, "mono.wav"},
  };
  // Samples, not file bytes: a float WAV's PEAK chunk holds the time it was written.
  std::vector<double> untouched;
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& o : c.options) line += " " + o;
    SCOPED_TRACE("kaltro-render" + line + " " + c.input);
    std::vector<std::string> other = c.options, vst2 = c.options;
    other.insert(other.end(), {plugin, path(c.input), path("other.wav")});
    vst2.insert(vst2.end(), {KALTRO_VST_PLUGIN_PATH, path(c.input), path("vst2.wav")});
    expectRenders(other);
    expectRenders(vst2);
    const Audio got = readAudio(path("other.wav")), want = readAudio(path("vst2.wav"));
    EXPECT_EQ(got.format, want.format);
    EXPECT_EQ(got.channels, want.channels);
    EXPECT_EQ(got.rate, want.rate);
    EXPECT_TRUE(got.samples == want.samples) << "the render through " << plugin << " differs from the VST 2 one";
    // The options reach the plug-in: no case renders as the first, plain one does.
    if (untouched.empty()) {
      untouched = got.samples;
    } else if (c.input == "in.wav") {
      EXPECT_FALSE(got.samples == untouched);
    }
  }
}

}  // namespace render_test
