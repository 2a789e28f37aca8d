// kaltro-render through LV2 bundles: values mapped onto a port's range, one
// from elsewhere, and what an LV2 bundle cannot render.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/render_plugin.h"
#include "render_fixture.h"

namespace {

using namespace render_test;

// Our bundle with other ranges for its controls: "Freq" over 0 to 2, "Reso"
// over 0.5 to 1.5 and "Output" over 0 to 2^-15 of the sample rate, so that a
// value reaches the plug-in only when it is mapped onto the port's range.
std::string rangedBundle(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  const fs::path bundle = dir / "Ranged.lv2";
  fs::create_directories(bundle);
  for (const auto& entry : fs::directory_iterator(KALTRO_LV2_BUNDLE)) {
    fs::copy(entry.path(), bundle / entry.path().filename());
  }
  std::ifstream in(bundle / "kaltro.ttl");
  std::stringstream text;
  text << in.rdbuf();
  std::string ttl = text.str();
  const auto replaceAfter = [&ttl](const std::string& anchor, const std::string& from, const std::string& to) {
    const size_t at = ttl.find(from, ttl.find(anchor));
    ASSERT_NE(at, std::string::npos) << from << " after " << anchor;
    ttl.replace(at, from.size(), to);
  };
  replaceAfter("\"freq\"", "lv2:maximum 1.0", "lv2:maximum 2.0");
  replaceAfter("\"reso\"", "lv2:minimum 0.0", "lv2:minimum 0.5");
  replaceAfter("\"reso\"", "lv2:maximum 1.0", "lv2:maximum 1.5");
  replaceAfter("\"output\"", "lv2:maximum 1.0", "lv2:maximum 0.000030517578125 ; lv2:portProperty lv2:sampleRate");
  std::ofstream(bundle / "kaltro.ttl", std::ios::trunc) << ttl;
  return bundle.string();
}

TEST_F(RenderTest, Lv2ValuesAreMappedOntoThePortsRanges) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 4, 2));
  // Each value exact in float after the mapping: twice the ramp's at each
  // block, 0.5 + 0.25, and at 2^15 Hz the value itself.
  expectRenders({"--rate", "32768", "--ramp", "freq=0.05:0.45", "--param", "reso=0.25", "--param", "output=0.6",
                 rangedBundle(dir_), path("in.wav"), path("lv2.wav")});
  expectRenders({"--rate", "32768", "--ramp", "Freq=0.1:0.9", "--param", "Reso=0.75", "--param", "Output=0.6",
                 KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("vst2.wav")});
  EXPECT_TRUE(readAudio(path("lv2.wav")).samples == readAudio(path("vst2.wav")).samples);
}

TEST_F(RenderTest, AThirdPartyLv2BundleRenders) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 2, 2));
  writeAudio(path("mono.wav"), kFloatWav, 1, testSignal(kRate / 2, 1));
  // A stereo compressor with a sidechain input and meters as control
  // outputs; a mono delay with an atom input.
  struct Case {
    std::string bundle;
    std::vector<std::string> options;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"ZamCompX2", {"--param", "thr=0.2", "--ramp", "Ratio=0.1:0.9", "--block", "256"}, "in.wav"},
      {"ZamDelay", {"--param", "time=0.1", "--param", "Dry/Wet=0.8", "--block", "100"}, "mono.wav"},
  };
  for (const Case& c : cases) {
    const std::string bundle = std::string(THIRD_PARTY_LV2_DIR) + "/" + c.bundle + ".lv2";
    if (!std::filesystem::is_directory(bundle)) GTEST_SKIP() << bundle << " is not installed (Debian zam-plugins)";
    SCOPED_TRACE(renderLine(c.options) + " " + bundle);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {bundle, path(c.input), path("out.wav")});
    expectRenders(args);
    const Audio in = readAudio(path(c.input)), out = readAudio(path("out.wav"));
    EXPECT_EQ(out.channels, in.channels);
    EXPECT_EQ(out.frames(), in.frames());
    for (double s : out.samples) ASSERT_TRUE(std::isfinite(s));
    EXPECT_FALSE(out.samples == in.samples);
  }
}

TEST_F(RenderTest, AnLv2BundleRefusesWhatItCannotRender) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 10, 2));
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--precision", "64"}, 1, "LV2 plug-ins process 32-bit float samples only: use --precision 32"},
      // Every control input by index, name and symbol, in the list an unknown one gets.
      {{"--param", "Cutoff=0.5"}, 2, "parameters are:\n  4  Freq (freq)\n  5  Reso (reso)\n  6  Output (output)"},
      {{"--param", "3=0.5"}, 2, "there is no parameter 3"},
      {{"--param", "freq=0.5", "--ramp", "Freq=0:1"}, 2, "parameter 4 (Freq) is set more than once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(renderLine(c.options));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {KALTRO_LV2_BUNDLE, path("in.wav"), path("out.wav")});
    const Run r = render(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("out.wav")));
  }
}

// The renderer's LV2 plug-in called as no render calls it: blocks before it
// starts, of a bad length, of no buffers, values for ports that are no
// control input and values that are not numbers.
TEST(Lv2RenderPlugin, AnswersBadCallsSafely) {
  constexpr int kFrames = 64;
  std::vector<float> inL(kFrames, 0.25f), inR(kFrames, -0.25f), outL(kFrames), outR(kFrames);
  float* in[] = {inL.data(), inR.data()};
  float* out[] = {outL.data(), outR.data()};
  std::string error;
  auto plain = render::loadRenderPlugin(KALTRO_LV2_BUNDLE, 1, error);
  ASSERT_TRUE(plain && plain->start(kRate, kFrames, render::Precision::Single, error)) << error;
  ASSERT_TRUE(plain->process(in, out, kFrames));
  const std::vector<float> wantL = outL, wantR = outR;

  auto plugin = render::loadRenderPlugin(KALTRO_LV2_BUNDLE, 1, error);
  ASSERT_TRUE(plugin) << error;
  EXPECT_FALSE(plugin->process(in, out, kFrames)) << "a block before start";
  ASSERT_TRUE(plugin->start(kRate, kFrames, render::Precision::Single, error)) << error;
  for (int number : {-1, 0, 3, 7, 1000}) plugin->setParameter(number, 0.9f);
  plugin->setParameter(4, NAN);
  EXPECT_FALSE(plugin->process(in, out, kFrames + 1));
  EXPECT_FALSE(plugin->process(in, out, -1));
  EXPECT_TRUE(plugin->process(in, out, 0));
  double* wide[] = {nullptr, nullptr};
  EXPECT_FALSE(plugin->process(wide, wide, kFrames));
  std::fill(outL.begin(), outL.end(), 0.0f);
  std::fill(outR.begin(), outR.end(), 0.0f);
  ASSERT_TRUE(plugin->process(in, out, kFrames));
  EXPECT_TRUE(outL == wantL && outR == wantR) << "a refused call or value changed the sound";
  // Silence in and a scratch buffer out, also for a plug-in that reads and
  // writes its buffers without looking.
  float* none[] = {nullptr, nullptr, nullptr};
  EXPECT_TRUE(plugin->process(none, none, kFrames));
  const std::string unguarded = std::string(THIRD_PARTY_LV2_DIR) + "/ZamCompX2.lv2";
  if (!std::filesystem::is_directory(unguarded)) GTEST_SKIP() << unguarded << " is not installed (Debian zam-plugins)";
  auto zam = render::loadRenderPlugin(unguarded, 1, error);
  ASSERT_TRUE(zam && zam->start(kRate, kFrames, render::Precision::Single, error)) << error;
  EXPECT_TRUE(zam->process(none, none, kFrames));
  EXPECT_TRUE(zam->process(static_cast<float**>(nullptr), nullptr, kFrames));
}

}  // namespace
