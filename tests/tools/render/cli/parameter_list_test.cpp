// kaltro-render --list: each of our plug-in forms' parameters, one from
// elsewhere, and a plug-in that tells no texts; nothing is rendered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render_fixture.h"

namespace {

using namespace render_test;

// Runs the renderer with --list and checks the table it prints, one row per parameter with its
// default and its texts at 0, 0.5 and 1. The first test compares the whole output for plug-ins
// whose tables are fully known. The second looks for single rows in the tables of a larger
// plug-in, and is skipped where that is not installed. Both read the status, the output and the
// errors from the Run that render() returns.
TEST_F(RenderTest, ListPrintsEachParameterWithItsDefaultAndTexts) {
  // Our forms show the value itself, in a VST 2 display's eight characters.
  const std::string kaltroRows =
      "  name    default  at 0      at 0.5    at 1\n"
      "0   Freq    0.5      0.000000  0.500000  1.000000\n"
      "1   Reso    0.5      0.000000  0.500000  1.000000\n"
      "2   Output  1        0.000000  0.500000  1.000000\n";
  const std::string head = " plug-in, 3 parameter(s), each set from 0 to 1 (--param NAME=VALUE)\n";
  struct Case {
    std::string plugin;
    std::string expected;
  };
  // The first column depends on the format: index for VST 2, id for VST 3 and CLAP, port for LV2,
  // where our three parameters are ports 4 to 6 instead of 0 to 2. kaltroRows begins right after
  // the heading's first word, so "id" has to be put before it.
  const std::vector<Case> cases = {
      {KALTRO_VST_PLUGIN_PATH, ": VST 2" + head +
                                   "index  name    default  at 0      at 0.5    at 1\n"
                                   "0      Freq    0.5      0.000000  0.500000  1.000000\n"
                                   "1      Reso    0.5      0.000000  0.500000  1.000000\n"
                                   "2      Output  1        0.000000  0.500000  1.000000\n"},
      {KALTRO_VST3_BUNDLE, ": VST 3" + head + "id" + kaltroRows},
      {KALTRO_CLAP_MODULE, ": CLAP" + head + "id" + kaltroRows},
      // LV2 plug-ins tell no texts: the port's value, with its symbol.
      {KALTRO_LV2_BUNDLE, ": LV2" + head +
                          "port  name             default  at 0  at 0.5  at 1\n"
                          "4     Freq (freq)      0.5      0     0.5     1\n"
                          "5     Reso (reso)      0.5      0     0.5     1\n"
                          "6     Output (output)  1        0     0.5     1\n"},
      // A plug-in that shows nothing for its values.
      {PROBE_PLUGIN_PATH, ": VST 2 plug-in, 2 parameter(s), each set from 0 to 1 (--param NAME=VALUE)\n"
                          "index  name          default  at 0  at 0.5  at 1\n"
                          "0      Left Offset   0        -     -       -\n"
                          "1      Right Offset  0        -     -       -\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    const Run r = render({"--list", c.plugin});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The match is exact, down to the column padding, and the output opens with the plug-in's path
    // just as it was given.
    EXPECT_EQ(r.out, c.plugin + c.expected);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "--list wrote a file";
}

TEST_F(RenderTest, ListShowsAThirdPartyPluginsUnitsAndToggles) {
  const std::string vst3 = std::string(THIRD_PARTY_VST3_DIR) + "/ZamCompX2.vst3";
  const std::string lv2 = std::string(THIRD_PARTY_LV2_DIR) + "/ZamCompX2.lv2";
  if (!std::filesystem::is_directory(vst3) || !std::filesystem::is_directory(lv2)) {
    GTEST_SKIP() << "the ZamCompX2 bundles are not installed (Debian zam-plugins)";
  }
  const Run fromVst3 = render({"--list", vst3});
  EXPECT_EQ(fromVst3.status, 0) << fromVst3.err;
  // The newline at each end makes this a match of one whole row and leaves the rest of the table
  // free. The range runs from -80 to 0 dB, so 0.5 reads -40.
  EXPECT_NE(fromVst3.out.find("\n7   Threshold         1          -80.000000 dB    -40.000000 dB         0.000000 dB\n"),
            std::string::npos)
      << fromVst3.out;
  const Run fromLv2 = render({"--list", lv2});
  EXPECT_EQ(fromLv2.status, 0) << fromLv2.err;
  EXPECT_NE(fromLv2.out.find("\n9     Threshold (thr)               1          -80   -40     0\n"), std::string::npos)
      << fromLv2.out;
  // A toggle has only two texts, and the middle of its range already reads "on".
  EXPECT_NE(fromLv2.out.find("\n12    Stereo Detection (stereodet)  0          off   on      on\n"), std::string::npos)
      << fromLv2.out;
}

}  // namespace
