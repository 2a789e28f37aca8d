// What the renderer does to OUTPUT when things go wrong: a render that fails
// or is interrupted leaves an existing OUTPUT as it was and no file of its
// own behind; only regular files are ever replaced; and each failure is told
// by its real cause.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "render_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace render_test;

const std::string kPrecious = "precious\n";

std::set<std::string> names(const fs::path& dir) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) found.insert(entry.path().filename().string());
  return found;
}

void writePrecious(const std::string& path) {
  std::ofstream(path) << kPrecious;
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
}

mode_t permissions(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// path cut to its first keep bytes.
void truncateCopy(const std::string& from, const std::string& to, double keep) {
  const std::string bytes = fileBytes(from);
  std::ofstream(to, std::ios::binary) << bytes.substr(0, static_cast<size_t>(bytes.size() * keep));
}

class RenderOutputTest : public RenderTest {
 protected:
  // A failed render: its status and message, and OUTPUT as it was before.
  void expectFailureKeeps(const std::vector<std::string>& args, const std::string& output, const std::string& message,
                          const std::string& shellPrefix = "") {
    const std::set<std::string> before = names(fs::path(output).parent_path());
    const bool existed = fs::exists(output);
    const Run r = render(args, shellPrefix);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(names(fs::path(output).parent_path()), before) << "a file was made or removed";
    if (existed) {
      EXPECT_EQ(fileBytes(output), kPrecious);
      EXPECT_EQ(permissions(output), 0640u);
    }
  }
};

TEST_F(RenderOutputTest, AFailedRenderMakesNoFileAndLeavesAnExistingOutputAsItWas) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(4410, 2));
  writeAudio(path("full.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, testSignal(20000, 2));
  writeAudio(path("full.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, testSignal(20000, 2));
  writeAudio(path("full.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, testSignal(20000, 2));
  truncateCopy(path("full.wav"), path("cut.wav"), 0.5);
  truncateCopy(path("full.aiff"), path("cut.aiff"), 0.5);
  truncateCopy(path("full.flac"), path("cut.flac"), 0.5);
  std::string damaged = fileBytes(path("full.flac"));
  damaged.replace(damaged.size() / 2, 64, 64, '\xff');
  std::ofstream(path("damaged.flac"), std::ios::binary) << damaged;

  struct Case {
    const char* name;
    std::vector<std::string> args;  // OUTPUT follows
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a cut-off WAV", {PROBE_PLUGIN_PATH, path("cut.wav")},
       path("cut.wav") + " is truncated or damaged: its header promises 20000 frames, but it holds only"},
      {"a cut-off AIFF", {PROBE_PLUGIN_PATH, path("cut.aiff")},
       path("cut.aiff") + " is truncated or damaged: its header promises 20000 frames"},
      {"a cut-off FLAC", {PROBE_PLUGIN_PATH, path("cut.flac")}, "cannot decode " + path("cut.flac") + " after "},
      {"a damaged FLAC", {PROBE_PLUGIN_PATH, path("damaged.flac")},
       "cannot decode " + path("damaged.flac") + " after "},
      {"no plug-in", {NOT_A_PLUGIN_PATH, path("in.wav")}, "is no VST 2 plug-in"},
      {"a plug-in with too few channels", {PROBE_MONO_PLUGIN_PATH, path("in.wav")}, "too few for a stereo file"},
  };
  for (const bool outputExists : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (outputExists ? ", over an existing OUTPUT" : ", to a new OUTPUT"));
      if (outputExists) writePrecious(path("out"));
      std::vector<std::string> args = c.args;
      args.push_back(path("out"));
      expectFailureKeeps(args, path("out"), c.message);
      EXPECT_EQ(fs::exists(path("out")), outputExists);
    }
  }
  // The whole files render: only the damage failed them.
  for (const char* file : {"full.wav", "full.aiff", "full.flac"}) {
    expectRenders({PROBE_PLUGIN_PATH, path(file), path("out")});
    EXPECT_EQ(readAudio(path("out")).frames(), 20000u) << file;
  }
}

TEST_F(RenderOutputTest, ARenderReplacesARegularFileKeepingItsPermissionsAndASymbolicLinkStays) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(4410, 2));
  const std::set<std::string> inputs = names(dir_);

  // A new file gets what the umask leaves of 0666.
  const mode_t umaskBefore = umask(027);
  expectRenders({PROBE_PLUGIN_PATH, path("in.wav"), path("new.wav")});
  umask(umaskBefore);
  EXPECT_EQ(permissions(path("new.wav")), 0640u);

  // An existing one keeps its own.
  std::ofstream(path("old.wav")) << kPrecious;
  ASSERT_EQ(chmod(path("old.wav").c_str(), 0604), 0);
  expectRenders({PROBE_PLUGIN_PATH, path("in.wav"), path("old.wav")});
  EXPECT_EQ(readAudio(path("old.wav")).frames(), 4410u);
  EXPECT_EQ(permissions(path("old.wav")), 0604u);

  // Through a link, the file it names is replaced, in its own directory.
  fs::create_directory(path("sub"));
  writePrecious(path("sub/real.wav"));
  fs::create_symlink("sub/real.wav", path("link.wav"));
  expectRenders({PROBE_PLUGIN_PATH, path("in.wav"), path("link.wav")});
  EXPECT_TRUE(fs::is_symlink(path("link.wav")));
  EXPECT_EQ(fs::read_symlink(path("link.wav")), "sub/real.wav");
  EXPECT_EQ(readAudio(path("sub/real.wav")).frames(), 4410u);
  EXPECT_EQ(permissions(path("sub/real.wav")), 0640u);
  EXPECT_EQ(names(path("sub")), std::set<std::string>{"real.wav"});

  std::set<std::string> expected = inputs;
  expected.insert({"new.wav", "old.wav", "sub", "link.wav"});
  EXPECT_EQ(names(dir_), expected);
}

TEST_F(RenderOutputTest, RefusesToWriteOverAnythingButARegularFile) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(4410, 2));
  fs::create_directory(path("folder"));
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> make;  // false: cannot be made here
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a directory", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, "it is a directory"},
      {"a named pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }, "it is a named pipe"},
      {"a character device (a private copy of /dev/null)",
       [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "it is a character device"},
      {"a symbolic link to nothing", [](const std::string& p) { return symlink("missing.wav", p.c_str()) == 0; },
       "it is a symbolic link to nothing"},
      {"a symbolic link to a directory", [](const std::string& p) { return symlink("folder", p.c_str()) == 0; },
       "it is a symbolic link to a directory"},
      {"a symbolic link to a named pipe", [](const std::string& p) { return symlink("fifo", p.c_str()) == 0; },
       "it is a symbolic link to a named pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = path("out");
    if (!c.make(out)) {
      std::printf("not tried: %s (%s)\n", c.name, std::strerror(errno));
      continue;
    }
    struct stat before {};
    ASSERT_EQ(lstat(out.c_str(), &before), 0);
    const std::set<std::string> entries = names(dir_);
    const Run r = render({PROBE_PLUGIN_PATH, path("in.wav"), out});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("will not write " + out + ": " + c.message), std::string::npos) << r.err;
    struct stat after {};
    ASSERT_EQ(lstat(out.c_str(), &after), 0) << "OUTPUT was removed";
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(names(dir_), entries);
    fs::remove(out);
  }
}

// A one-second render of each kind, too big for the limits below, over an
// existing OUTPUT; FLAC writes its frames through its encoder, which once
// made a full disk read as a decoder problem.
class RenderWriteFailureTest : public RenderOutputTest {
 protected:
  void expectWriteFailures(const std::string& outputDir, const std::string& reason, const std::string& shellPrefix) {
    writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate, 2));
    writeAudio(path("in.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, testSignal(kRate, 2));
    for (const char* input : {"in.wav", "in.flac"}) {
      SCOPED_TRACE(input);
      const std::string out = outputDir + "/out";
      writePrecious(out);
      expectFailureKeeps({PROBE_PLUGIN_PATH, path(input), out}, out,
                         "cannot write " + out + ": " + reason + " (" + out + " is left as it was)", shellPrefix);
    }
  }
};

TEST_F(RenderWriteFailureTest, AFileSizeLimitIsReportedAsTheWriteFailureItIs) {
  // In blocks of 512 bytes, or of 1024 in bash: 64 KiB at most either way.
  expectWriteFailures(dir_.string(), std::strerror(EFBIG), "ulimit -f 64; ");
}

TEST_F(RenderWriteFailureTest, AFullDiskIsReportedAsTheWriteFailureItIs) {
  const std::string disk = path("disk");
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }  // before the directory goes
  } unmount{disk};
  expectWriteFailures(disk, std::strerror(ENOSPC), "");
}

TEST_F(RenderOutputTest, ASignalMidRenderRemovesItsFileAndLeavesTheOldOutput) {
  // Two seconds in blocks of 64 through a plug-in that takes 2 ms a block:
  // about three seconds, unless the signal stops it.
  writeAudio(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, testSignal(2 * kRate, 2));
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    writePrecious(path("out"));
    const std::set<std::string> before = names(dir_);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> args = toolCommand(KALTRO_RENDER_PATH);
    args.insert(args.end(), {"--quiet", "--block", "64", PROBE_SLOW_PLUGIN_PATH, path("in.wav"), path("out")});
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, &attributes, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attributes);

    // The render's own file appears beside OUTPUT once it begins writing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (names(dir_).size() == before.size() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(names(dir_).size(), before.size() + 1) << "no file appeared beside OUTPUT";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // well into the blocks
    ASSERT_EQ(kill(child, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
    EXPECT_EQ(names(dir_), before);
    EXPECT_EQ(fileBytes(path("out")), kPrecious);
  }
}

TEST_F(RenderOutputTest, APlugInThatCrashesMidRenderLeavesTheOldOutput) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(4410, 2));
  writePrecious(path("out"));
  const std::set<std::string> before = names(dir_);
  // The crash is the plug-in's: the renderer then ends as the crash would
  // have it. AddressSanitizer, in that build, keeps crashes to itself unless
  // told to pass them on first; it then reports it and exits with 1.
  const std::string noCoreAndPassCrashesOn =
      "ulimit -c 0; export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}allow_user_segv_handler=1\"; ";
  const Run r =
      render({"--block", "64", PROBE_CRASHING_PLUGIN_PATH, path("in.wav"), path("out")}, noCoreAndPassCrashesOn);
  EXPECT_NE(r.status, 0) << r.err;
  EXPECT_EQ(names(dir_), before);
  EXPECT_EQ(fileBytes(path("out")), kPrecious);
}

}  // namespace
