// The output's format for its length, decided before anything is written:
// a WAV past 4 GiB is RF64, an AIFF that long is refused, and the rest stay
// as they are. No multi-gigabyte file is needed to see it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <limits>
#include <string>

#include "cli/audio_file.h"
#include "cli/output_format.h"

namespace {

using render::kClassicDataLimit;

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kWav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int64_t kStereo24Fits = kClassicDataLimit / 6;  // frames of 6 bytes

TEST(RenderOutputFormatTest, AWavPastFourGiBBecomesRf64AndWhatCannotGrowIsRefused) {
  struct Case {
    const char* name;
    int format;
    int channels;
    int64_t frames;
    int expected;  // 0: refused
  };
  const Case cases[] = {
      {"a minute of 16-bit stereo WAV", kWav16, 2, 60 * 44100, kWav16},
      {"3 h 31 min 38 s of float stereo WAV, which wrapped to 8 min 44 s", kWavFloat, 2, 12698ll * 44100,
       SF_FORMAT_RF64 | SF_FORMAT_FLOAT},
      {"24-bit stereo WAV, the last length that fits", kWav24, 2, kStereo24Fits, kWav24},
      {"24-bit stereo WAV, one frame more", kWav24, 2, kStereo24Fits + 1, SF_FORMAT_RF64 | SF_FORMAT_PCM_24},
      {"WAVEX double mono past 4 GiB", SF_FORMAT_WAVEX | SF_FORMAT_DOUBLE, 1, 600'000'000,
       SF_FORMAT_RF64 | SF_FORMAT_DOUBLE},
      {"a frame count no file holds", kWav16, 2, std::numeric_limits<int64_t>::max(),
       SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
      {"AIFF past 4 GiB", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 1'100'000'000, 0},
      {"IMA ADPCM WAV, which RF64 cannot hold", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 2'200'000'000, 0},
      {"FLAC past 4 GiB", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 1'000'000'000, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"W64 past 4 GiB", SF_FORMAT_W64 | SF_FORMAT_FLOAT, 2, 1'000'000'000, SF_FORMAT_W64 | SF_FORMAT_FLOAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto format = render::formatForLength(c.format, c.channels, c.frames, error);
    if (c.expected == 0) {
      EXPECT_FALSE(format) << std::hex << *format;
      EXPECT_NE(error.find("more than " + render::formatName(c.format) + " can hold: use --float-wav"),
                std::string::npos)
          << error;
      continue;
    }
    ASSERT_TRUE(format) << error;
    EXPECT_EQ(*format, c.expected) << std::hex << *format;
    EXPECT_TRUE(render::SoundFile::canWrite(*format, c.channels, 44100));
  }
}

}  // namespace
