// The checks every tool makes of a plug-in path before loading anything:
// a path to nothing, a folder that is no bundle and a sound file in the
// plug-in's place are refused, each as what it is; anything else gets the
// format its path tells.
#include "vsthost/plugin_format.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using vsthost::PluginFormat;

// Gives each test an empty directory, in which it lays out files and folders that look like
// plug-ins, sound files or neither; the checks then see real paths. The process id in the
// directory's name keeps test processes running at the same time apart.
class PluginPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(_WIN32)
    const int process = _getpid();
#else
    const int process = getpid();
#endif
    dir_ = fs::temp_directory_path() / ("kaltro-plugin-path-" + std::to_string(process));
    // Clears what a run that ended before its TearDown may have left under the same process id.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Makes the parent folders first, because ofstream creates only the file; the temporary stream
  // closes at the end of its statement, so the bytes are written before any check reads them.
  void file(const std::string& name, const std::string& bytes) const {
    fs::create_directories(fs::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(PluginPathTest, RefusesWhatCanBeNoPluginAndTellsTheFormatOfTheRest) {
  // The length is given because the text holds NULs: without it the string would end after five
  // bytes, before WAVE.
  const std::string wave = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
  file("song.wav", wave);
  // The same bytes under a plug-in's extension: the content must get it refused, whatever the name
  // says.
  file("Swapped.so", wave);
  // The literal is split so that the A of AIFF is not taken as another digit of the hex escape;
  // "\x7f" "ELF" below is split for its E.
  file("song.aiff", std::string("FORM\0\0\0\x2e" "AIFF", 12));
  file("song.flac", "fLaC\0\0\0\x22");
  file("song.ogg", "OggS\0\x02");
  file("Plugin.so", "\x7f" "ELF");
  // Only two bytes long, so a file too short for a sound file's signature must still pass.
  file("Tiny.dll", "MZ");
  file("Module.clap", "\x7f" "ELF");
  file("Named.lv2/manifest.ttl", "");
  // Known as LV2 by the manifest alone, as Bundle is known as VST 3 by its Contents folder;
  // Named.lv2 and Empty.vst3 have the ending too or only that.
  file("Unnamed/manifest.ttl", "");
  fs::create_directories(path("Empty.vst3"));
  fs::create_directories(path("Bundle/Contents/x86_64-linux"));
  fs::create_directories(path("Folder"));

  // No format means the path is refused, and problem is then how the message must begin; for an
  // accepted path it is empty.
  struct Case {
    std::string path;
    std::optional<PluginFormat> format;
    std::string problem;
  };
  const Case cases[] = {
      {path("missing.so"), std::nullopt, path("missing.so") + ": no such file"},
      {path("missing.vst3"), std::nullopt, path("missing.vst3") + ": no such file"},
      {path("Folder"), std::nullopt,
       path("Folder") + " is a folder but no plug-in bundle: a VST 3 bundle ends in .vst3 or holds Contents/, an LV2 "
                        "bundle ends in .lv2 or holds manifest.ttl (VST 2 and CLAP plug-ins are files)"},
      {path("song.wav"), std::nullopt,
       path("song.wav") + " is a sound file (WAV), not a plug-in: are the arguments in the wrong order?"},
      {path("Swapped.so"), std::nullopt, path("Swapped.so") + " is a sound file (WAV)"},
      {path("song.aiff"), std::nullopt, path("song.aiff") + " is a sound file (AIFF)"},
      {path("song.flac"), std::nullopt, path("song.flac") + " is a sound file (FLAC)"},
      {path("song.ogg"), std::nullopt, path("song.ogg") + " is a sound file (Ogg)"},
      {path("Plugin.so"), PluginFormat::Vst2, ""},
      {path("Tiny.dll"), PluginFormat::Vst2, ""},
      {path("Module.clap"), PluginFormat::Clap, ""},
      {path("Named.lv2"), PluginFormat::Lv2, ""},
      {path("Named.lv2/"), PluginFormat::Lv2, ""},
      {path("Unnamed"), PluginFormat::Lv2, ""},
      {path("Empty.vst3"), PluginFormat::Vst3, ""},
      {path("Bundle"), PluginFormat::Vst3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string problem;
    EXPECT_EQ(vsthost::checkedFormatOfPath(c.path, problem), c.format);
    if (c.format) {
      // The checks only refuse: a path they let through keeps the format that formatOfPath gives
      // it.
      EXPECT_EQ(*c.format, vsthost::formatOfPath(c.path));
      EXPECT_EQ(problem, "");
    } else {
      // rfind from position 0 matches only at the start, so the rest of a message is left open.
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
  }
}

#if !defined(_WIN32)
TEST_F(PluginPathTest, ALinkToNothingIsNoSuchFileAndAPipeIsNotRead) {
  // The link itself exists but its target was never made, so the check has to follow it; the
  // message names the link, not the target.
  fs::create_symlink(path("gone.so"), path("Link.so"));
  std::string problem;
  EXPECT_FALSE(vsthost::checkedFormatOfPath(path("Link.so"), problem));
  EXPECT_EQ(problem, path("Link.so") + ": no such file");
  // A named pipe nobody writes would hang a read of its first bytes.
  ASSERT_EQ(mkfifo(path("Pipe.so").c_str(), 0600), 0);
  // Drops the link's message, so that the last check sees only what the pipe's call wrote.
  problem.clear();
  EXPECT_EQ(vsthost::checkedFormatOfPath(path("Pipe.so"), problem), PluginFormat::Vst2);
  EXPECT_EQ(problem, "");
}
#endif

}  // namespace
