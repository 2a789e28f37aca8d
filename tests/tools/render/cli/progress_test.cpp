// The texts of the progress line and the summary: the share done, the
// speed, the time left, the peak in dBFS and the samples clipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/progress.h"

namespace {

using render::OutputLevels;

// Feeds fixed frame counts, times and samples to the text functions and to OutputLevels, and
// compares the results exactly. Samples go through take(), which notes their peak and, if the
// object was made with true, clips the buffer in place and counts what it changed; the summary is
// then written from those levels. Elapsed time is an argument, so the texts do not depend on how
// fast the test runs.
TEST(RenderProgressText, TellsTheShareTheSpeedAndTheTimeLeft) {
  struct Case {
    int64_t done, total;
    double elapsed;
    const char* expected;
  };
  // In the third row 110250 frames are 2.5 s of sound done in 0.25 s, so 10x, and the 7.5 s to
  // come need 0.75 s, shown as 0:01. With no time elapsed or no frames done there is no speed to
  // tell, and the share stands alone.
  const Case cases[] = {
      {0, 441000, 0.0, "  0%"},
      {44100, 441000, 0.0, " 10%"},
      {110250, 441000, 0.25, " 25%, 10.0x real time, 0:01 left"},
      {44100, 441000 * 60, 2.0, "  0%, 0.5x real time, 19:58 left"},
      {441000, 441000, 4.0, "100%, 2.5x real time, 0:00 left"},
      {0, 441000, 1.0, "  0%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render::progressText(c.done, c.total, 44100, c.elapsed), c.expected);
  }
}

TEST(RenderProgressText, TheSummaryTellsThePeakAndTheSamplesClipped) {
  const auto levels = [](std::vector<float> samples, bool clips) {
    OutputLevels l(clips);
    l.take(samples.data(), samples.size());
    return l;
  };
  struct Case {
    OutputLevels levels;
    const char* expected;
  };
  // A peak of 2.0 is 20 log10(2), or +6.0 dBFS. Samples at exactly 1.0 are not counted as clipped
  // but a NAN is, which makes three in the fourth row.
  const Case cases[] = {
      {levels({0.5f, -0.25f}, true), "88200 frames (0:02) in 0.40 s, 5.0x real time; peak -6.0 dBFS"},
      {levels({0.0f, -0.0f}, true), "88200 frames (0:02) in 0.40 s, 5.0x real time; silent"},
      {levels({1.0f, -1.0f}, true), "88200 frames (0:02) in 0.40 s, 5.0x real time; peak 0.0 dBFS"},
      {levels({1.25f, -2.0f, 0.5f, NAN}, true),
       "88200 frames (0:02) in 0.40 s, 5.0x real time; peak +6.0 dBFS; 3 samples clipped at full scale"},
      {levels({1.25f, -2.0f}, false), "88200 frames (0:02) in 0.40 s, 5.0x real time; peak +6.0 dBFS"},
  };
  for (const Case& c : cases) EXPECT_EQ(render::summaryText(88200, 44100, 0.4, c.levels), c.expected);
  EXPECT_EQ(render::summaryText(44100 * 3600, 44100, 125.0, levels({0.1f}, true)),
            "158760000 frames (1:00:00) in 2:05, 28.8x real time; peak -20.0 dBFS");
}

TEST(RenderOutputLevels, ClipsOnlyWhereTheOutputHoldsFixedPointSamples) {
  std::vector<double> samples = {1.5, -1.5, 1.0, -1.0, 0.25, NAN};
  OutputLevels fixed(true);
  fixed.take(samples.data(), samples.size());
  EXPECT_EQ(samples, (std::vector<double>{1.0, -1.0, 1.0, -1.0, 0.25, 0.0}));
  EXPECT_EQ(fixed.clipped(), 3);
  // The peak is that of the samples as they came in, not of the 1.0 they were cut to.
  EXPECT_EQ(fixed.peak(), 1.5);

  std::vector<double> floats = {1.5, -3.0};
  OutputLevels kept(false);
  kept.take(floats.data(), floats.size());
  EXPECT_EQ(floats, (std::vector<double>{1.5, -3.0}));
  EXPECT_EQ(kept.clipped(), 0);
  EXPECT_EQ(kept.peak(), 3.0);
}

}  // namespace
