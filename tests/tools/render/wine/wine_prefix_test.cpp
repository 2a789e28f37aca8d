// Where wine keeps its prefix, and the note before its first run there:
// once for a new prefix, and then no more. A fake wine, on PATH, shows the
// note in kaltro-render without wine making anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "render_fixture.h"
#include "winelaunch/wine_prefix.h"

namespace {

namespace fs = std::filesystem;
using namespace render_test;

// The environment variable as it was, put back at the end of the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }

 private:
  const char* name_;
  std::string old_;
};

TEST_F(RenderTest, WinesPrefixIsWineprefixElseHomesWineAndItsFirstRunIsNoted) {
  const std::string made = path("made"), fresh = path("fresh");
  fs::create_directories(made);
  std::ofstream(made + "/system.reg") << "WINE REGISTRY Version 2\n";
  fs::create_directories(fresh);  // a folder wine has not set up yet
  struct Case {
    const char* wineprefix;  // null: unset
    std::string home;
    std::string prefix;
    bool isNew;
  };
  const Case cases[] = {
      {made.c_str(), "/nonexistent", made, false},
      {fresh.c_str(), "/nonexistent", fresh, true},
      {"", path(""), path(".wine"), true},
      {nullptr, path(""), path(".wine"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wineprefix ? c.wineprefix : "(unset)") + ", HOME " + c.home);
    const ScopedVariable prefix("WINEPREFIX", c.wineprefix), home("HOME", c.home.c_str());
    EXPECT_EQ(winelaunch::winePrefix(), c.prefix);
    EXPECT_EQ(winelaunch::winePrefixIsNew(c.prefix), c.isNew);
    EXPECT_EQ(winelaunch::newWinePrefixNote().rfind("preparing a wine prefix in " + c.prefix + " (", 0) == 0, c.isNew)
        << winelaunch::newWinePrefixNote();
    if (!c.isNew) {
      EXPECT_EQ(winelaunch::newWinePrefixNote(), "");
    }
  }
}

TEST_F(RenderTest, TheFirstWineRunInANewPrefixSaysSoAndWhere) {
  // A wine that ends without an answer, as one that cannot start the host
  // would; it takes the first request first, so that the render always
  // fails at the answer rather than, by a race, at the request.
  fs::create_directories(path("bin"));
  std::ofstream(path("bin/wine")) << "#!/bin/sh\nhead -c 1 >/dev/null\nexit 1\n";
  ASSERT_EQ(chmod(path("bin/wine").c_str(), 0755), 0);
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(1000, 2));
  const std::string env = "PATH=" + quoted(path("bin")) + ":\"$PATH\" WINEPREFIX=" + quoted(path("prefix")) + " ";
  const std::vector<std::string> args = {"--wine", "64", "--wine-host", PROBE_PLUGIN_PATH, PROBE_PLUGIN_PATH,
                                         path("in.wav"), path("out.wav")};
  const Run told = render(args, env);
  EXPECT_EQ(told.status, 1);
  EXPECT_EQ(told.err.rfind("kaltro-render: preparing a wine prefix in " + path("prefix") + " (", 0), 0u) << told.err;
  EXPECT_NE(told.err.find("the render host did not answer describe"), std::string::npos) << told.err;

  std::vector<std::string> quiet = args;
  quiet.insert(quiet.begin(), "--quiet");
  EXPECT_EQ(render(quiet, env).err.find("preparing"), std::string::npos);
  fs::create_directories(path("prefix"));
  std::ofstream(path("prefix/system.reg")) << "WINE REGISTRY Version 2\n";
  EXPECT_EQ(render(args, env).err.find("preparing"), std::string::npos);
}

}  // namespace
