// kaltro-render through a VST 3 bundle from elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_fixture.h"

namespace {

using namespace render_test;

TEST_F(RenderTest, AThirdPartyVst3BundleRenders) {
  const std::string bundle = std::string(THIRD_PARTY_VST3_DIR) + "/ZamCompX2.vst3";
  // GTEST_SKIP returns from the test, so without the bundle nothing is written or rendered.
  if (!std::filesystem::is_directory(bundle)) GTEST_SKIP() << bundle << " is not installed (Debian zam-plugins)";
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 2, 2));
  expectRenders({"--param", "Threshold=0.2", "--ramp", "Ratio=0.1:0.9", "--block", "256", bundle, path("in.wav"),
                 path("out.wav")});
  const Audio out = readAudio(path("out.wav"));
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.frames(), static_cast<size_t>(kRate / 2));
  // The test signal's samples are multiples of 2^-15 and fit float exactly, so a plug-in that
  // merely passed its input through would give equal samples here.
  EXPECT_FALSE(out.samples == readAudio(path("in.wav")).samples);
}

}  // namespace
