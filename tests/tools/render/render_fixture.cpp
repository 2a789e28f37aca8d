/*
 * Makes and reads the sound files of the render tests and runs the command-line tools on them.
 * SetUp gives a test a fresh directory; the test writes its input there, often from testSignal,
 * runs a tool through run or renderOnTerminal, and checks the status and text or what readAudio
 * returns, before TearDown deletes the directory. Both ways of running start from toolCommand and
 * report an exit or a signal in one status number.
 */
#include "render_fixture.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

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
    // Scales to the full int range, so 0.5 becomes 1073741824; samples must stay below 1.0, which
    // would be 2^31 and overflow.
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
  // ASSERT needs a void function, so a failed open is recorded above and the caller gets an Audio
  // without samples.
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
  // The fixed seed gives the same signal on each call; it must not be zero, where the shifts and
  // xors below would stay.
  uint32_t noise = 0x1234567u;
  for (size_t i = 0; i < frames; ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    const double t = static_cast<double>(i) / kRate;
    const double left = 0.5 * std::sin(2000.0 * t * t + 300.0 * t) + 0.2 * (static_cast<int32_t>(noise) * 0x1p-31);
    const double right = 0.6 * (2.0 * std::fmod(110.3 * t, 1.0) - 1.0);
    // Rounds down to a multiple of 2^-15, which 16-bit, 24-bit and float files hold exactly: 0.3
    // becomes 9830/32768.
    x.push_back(std::floor(left * 32768.0) / 32768.0);
    if (channels == 2) x.push_back(std::floor(right * 32768.0) / 32768.0);
  }
  return x;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string renderLine(const std::vector<std::string>& args) {
  std::string line = "kaltro-render";
  for (const std::string& a : args) line += " " + a;
  return line;
}

std::vector<std::string> toolCommand(const std::string& tool) {
  std::vector<std::string> words;
  // Splits the run prefix at white space into separate words; the tool's path is added whole and
  // may contain spaces.
  std::istringstream run(KALTRO_TOOL_RUN);
  for (std::string word; run >> word;) words.push_back(word);
  words.push_back(tool);
  return words;
}

std::string quoted(const std::string& text) {
  std::string q = "'";
  // A quote inside closes the string, adds an escaped quote and opens it again: a'b becomes
  // 'a'\''b'.
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void RenderTest::SetUp() {
  // mkdtemp writes the final name over the Xs, so this has to be a writable array.
  char pattern[] = "/tmp/kaltro-render-test-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  dir_ = pattern;
}

void RenderTest::TearDown() { fs::remove_all(dir_); }

RenderTest::Run RenderTest::run(const std::string& tool, const std::vector<std::string>& args,
                                const std::string& shellPrefix) const {
  // Beside the directory, so that its listing shows only what the tool left.
  const std::string errPath = dir_.string() + ".stderr";
  // exec puts the tool in the shell's place, so pclose reports the tool's own exit or signal. The
  // prefix goes in unquoted, as shell text.
  std::string command = shellPrefix + "exec";
  for (const std::string& word : toolCommand(tool)) command += " " + quoted(word);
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
  // A tool killed by a signal gets 128 plus its number, as in a shell: SIGSEGV, 11, gives 139.
  result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  result.err = fileBytes(errPath);
  fs::remove(errPath);
  return result;
}

// The terminal carries both output streams, so error text arrives in out and err stays empty.
RenderTest::Run RenderTest::renderOnTerminal(const std::vector<std::string>& args) const {
  std::vector<std::string> words = toolCommand(KALTRO_RENDER_PATH);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into words, which must not change before execv.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Run result{-1, "", ""};
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) {
    ADD_FAILURE() << "cannot make a pseudo-terminal";
    return result;
  }
  if (child == 0) {
    execv(argv[0], argv.data());
    // Leaves the forked copy of the test process at once if execv fails, without running its exit
    // handlers.
    _exit(127);
  }
  char buffer[4096];
  ssize_t n;
  // The read fails (EIO) once the child has closed its side.
  while ((n = read(terminal, buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(n));
  close(terminal);
  // Waiting comes after reading to the end, as a child with much output would block on a full
  // terminal.
  int wait = 0;
  waitpid(child, &wait, 0);
  result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  return result;
}

void RenderTest::expectRenders(const std::vector<std::string>& args) const {
  const Run r = render(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
}

}  // namespace render_test
