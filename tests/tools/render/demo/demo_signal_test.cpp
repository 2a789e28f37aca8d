// kaltro-demo-signal run as a user runs it: the same file every time, in
// the format its name says, and one that renders through our plug-in.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "render_fixture.h"

namespace {

using namespace render_test;

// Runs the tool twice under two names and renders the first file, so equal bytes also show that
// the output's name has no effect on the contents.
TEST_F(RenderTest, TheDemoSignalRendersThroughOurPlugin) {
  const Run made = run(KALTRO_DEMO_SIGNAL_PATH, {path("demo.wav")});
  ASSERT_EQ(made.status, 0) << made.err;
  const Audio demo = readAudio(path("demo.wav"));
  EXPECT_EQ(demo.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  EXPECT_EQ(demo.rate, kRate);
  EXPECT_EQ(demo.channels, 2);
  EXPECT_GE(demo.frames(), 4u * kRate);
  EXPECT_LE(demo.frames(), 6u * kRate);
  // The demo has to be loud enough to hear and still stay below full scale; fabs lets a negative
  // peak count too.
  double peak = 0.0;
  for (double x : demo.samples) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.25);
  EXPECT_LT(peak, 1.0);
  // The same bits every time.
  ASSERT_EQ(run(KALTRO_DEMO_SIGNAL_PATH, {path("again.wav")}).status, 0);
  EXPECT_EQ(fileBytes(path("demo.wav")), fileBytes(path("again.wav")));

  // expectRenders also fails on anything printed, so a warning breaks this test even at exit
  // status 0.
  expectRenders({"--ramp", "Freq=0.1:0.8", "--param", "Reso=0.7",
                 KALTRO_VST_PLUGIN_PATH, path("demo.wav"), path("demo-kaltro.wav")});
  const Audio out = readAudio(path("demo-kaltro.wav"));
  EXPECT_EQ(out.format, demo.format);
  EXPECT_EQ(out.frames(), demo.frames());
  // Equal format and length alone would let a silent render pass.
  double outPeak = 0.0;
  for (double x : out.samples) outPeak = std::max(outPeak, std::fabs(x));
  EXPECT_GT(outPeak, 0.1);
}

TEST_F(RenderTest, TheDemoSignalTakesTheFormatItsNameSays) {
  struct Case {
    const char* output;
    int expected;  // 0: refused
  };
  // A name with no extension gets 24-bit WAV, and the capitals in .AIF show that case does not
  // matter.
  const Case cases[] = {
      {"demo", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
      {"demo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"demo.AIF", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"demo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"demo.mp4", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const Run made = run(KALTRO_DEMO_SIGNAL_PATH, {path(c.output)});
    if (c.expected == 0) {
      EXPECT_EQ(made.status, 2);
      EXPECT_NE(made.err.find("kaltro-demo-signal: cannot tell what to write from " + path(c.output) +
                              "'s extension .mp4"),
                std::string::npos)
          << made.err;
      // A refusal must leave no file behind, not even an empty one.
      EXPECT_FALSE(std::filesystem::exists(path(c.output)));
      continue;
    }
    // Ends the whole test, the remaining names included, since there may be no file to read.
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(readAudio(path(c.output)).format, c.expected);
  }
  const Run wrong = run(KALTRO_DEMO_SIGNAL_PATH, {"--bogus"});
  EXPECT_EQ(wrong.status, 2);
  // rfind from position 0 can match only at the start, so this is a prefix test and more text may
  // follow.
  EXPECT_EQ(wrong.err.rfind("kaltro-demo-signal: unknown option --bogus\nusage: kaltro-demo-signal OUTPUT\n", 0), 0u)
      << wrong.err;
}

}  // namespace
