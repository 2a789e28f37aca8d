// kaltro-demo-signal run as a user runs it: the same file every time, and
// one that renders through our plug-in.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "render_fixture.h"

namespace {

using namespace render_test;

TEST_F(RenderTest, TheDemoSignalRendersThroughOurPlugin) {
  const Run made = run(KALTRO_DEMO_SIGNAL_PATH, {path("demo.wav")});
  ASSERT_EQ(made.status, 0) << made.err;
  const Audio demo = readAudio(path("demo.wav"));
  EXPECT_EQ(demo.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  EXPECT_EQ(demo.rate, kRate);
  EXPECT_EQ(demo.channels, 2);
  EXPECT_GE(demo.frames(), 4u * kRate);
  EXPECT_LE(demo.frames(), 6u * kRate);
  double peak = 0.0;
  for (double x : demo.samples) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.25);
  EXPECT_LT(peak, 1.0);
  // The same bits every time.
  ASSERT_EQ(run(KALTRO_DEMO_SIGNAL_PATH, {path("again.wav")}).status, 0);
  EXPECT_EQ(fileBytes(path("demo.wav")), fileBytes(path("again.wav")));

  expectRenders({"--ramp", "Freq=0.1:0.8", "--param", "Reso=0.7",
                 KALTRO_VST_PLUGIN_PATH, path("demo.wav"), path("demo-kaltro.wav")});
  const Audio out = readAudio(path("demo-kaltro.wav"));
  EXPECT_EQ(out.format, demo.format);
  EXPECT_EQ(out.frames(), demo.frames());
  double outPeak = 0.0;
  for (double x : out.samples) outPeak = std::max(outPeak, std::fabs(x));
  EXPECT_GT(outPeak, 0.1);
}

}  // namespace
