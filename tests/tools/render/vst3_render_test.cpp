// kaltro-render through VST 3 bundles: ours against the VST 2 plug-in of the
// same build, which must give the very same audio, and one from elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_fixture.h"

namespace {

using namespace render_test;

TEST_F(RenderTest, OurVst3BundleRendersTheSameAudioAsOurVst2Plugin) {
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
    std::vector<std::string> vst3 = c.options, vst2 = c.options;
    vst3.insert(vst3.end(), {KALTRO_VST3_BUNDLE, path(c.input), path("vst3.wav")});
    vst2.insert(vst2.end(), {KALTRO_VST_PLUGIN_PATH, path(c.input), path("vst2.wav")});
    expectRenders(vst3);
    expectRenders(vst2);
    const Audio got = readAudio(path("vst3.wav")), want = readAudio(path("vst2.wav"));
    EXPECT_EQ(got.format, want.format);
    EXPECT_EQ(got.channels, want.channels);
    EXPECT_EQ(got.rate, want.rate);
    EXPECT_TRUE(got.samples == want.samples) << "the VST 3 render differs from the VST 2 one";
    // The options reach the plug-in: no case renders as the first, plain one does.
    if (untouched.empty()) {
      untouched = got.samples;
    } else if (c.input == "in.wav") {
      EXPECT_FALSE(got.samples == untouched);
    }
  }
}

// Sends kRate / 2 frames of a two-channel signal through an installed bundle, with one parameter
// fixed, one ramped and blocks of 256 frames. The output must keep the channel count and length
// yet differ from the input, so a plain copy fails.
TEST_F(RenderTest, AThirdPartyVst3BundleRenders) {
  const std::string bundle = std::string(THIRD_PARTY_VST3_DIR) + "/ZamCompX2.vst3";
  if (!std::filesystem::is_directory(bundle)) GTEST_SKIP() << bundle << " is not installed (Debian zam-plugins)";
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 2, 2));
  expectRenders({"--param", "Threshold=0.2", "--ramp", "Ratio=0.1:0.9", "--block", "256", bundle, path("in.wav"),
                 path("out.wav")});
  const Audio out = readAudio(path("out.wav"));
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.frames(), static_cast<size_t>(kRate / 2));
  EXPECT_FALSE(out.samples == readAudio(path("in.wav")).samples);
}

}  // namespace
