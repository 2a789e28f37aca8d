// kaltro-render through a CLAP module from elsewhere, which renders in 32-bit
// and refuses 64-bit samples its ports do not take.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render_fixture.h"

namespace {

using namespace render_test;

TEST_F(RenderTest, AThirdPartyClapModuleRendersAndRefuses64BitSamples) {
  const std::string module = std::string(THIRD_PARTY_CLAP_DIR) + "/ZamCompX2.clap";
  if (!std::filesystem::is_regular_file(module)) GTEST_SKIP() << module << " is not installed (Debian zam-plugins)";
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 2, 2));
  expectRenders({"--param", "Threshold=0.2", "--ramp", "Ratio=0.1:0.9", "--block", "256", module, path("in.wav"),
                 path("out.wav")});
  const Audio out = readAudio(path("out.wav"));
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.frames(), static_cast<size_t>(kRate / 2));
  for (double x : out.samples) ASSERT_TRUE(std::isfinite(x));
  EXPECT_FALSE(out.samples == readAudio(path("in.wav")).samples);

  // Its main ports take 32-bit samples only: refused before any output exists.
  const Run r = render({"--precision", "64", module, path("in.wav"), path("out64.wav")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot process 64-bit samples"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(path("out64.wav")));
}

}  // namespace
