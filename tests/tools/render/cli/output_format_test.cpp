// The output's format, decided before anything is written: the container
// OUTPUT's extension names and the samples asked for or the input's; and
// for its length, a WAV past 4 GiB is RF64, an AIFF that long is refused,
// and the rest stay as they are. No multi-gigabyte file is needed to see it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <limits>
#include <string>

#include "cli/audio_file.h"
#include "cli/file_formats.h"
#include "cli/output_format.h"

namespace {

using render::kClassicDataLimit;

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kWav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
// Two channels of 3 bytes make a frame, and the division drops the remainder, so this is the last
// whole frame count within the limit and one more passes it.
constexpr int64_t kStereo24Fits = kClassicDataLimit / 6;  // frames of 6 bytes

TEST(RenderOutputFormatTest, AWavPastFourGiBBecomesRf64AndWhatCannotGrowIsRefused) {
  struct Case {
    const char* name;
    int format;
    int channels;
    int64_t frames;
    int expected;  // 0: refused
  };
  // The float row shows the wrap: 12698 s at 44100 Hz is 559,981,800 frames of 8 bytes, or
  // 4,479,854,400 bytes. Modulo 2^32 that leaves 184,887,104 bytes, which play for 524 s, the 8
  // min 44 s named. The row with the greatest int64_t count needs a size check that does not
  // overflow, since 4 bytes a frame would pass that type's range.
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
    // 0 can stand for a refusal because libsndfile's container codes are nonzero, so no real
    // format equals it.
    if (c.expected == 0) {
      // The streamed *format is evaluated only when the expectation fails, which is when format
      // holds a value.
      EXPECT_FALSE(format) << std::hex << *format;
      EXPECT_NE(error.find("more than " + render::formatName(c.format) + " can hold: name OUTPUT .wav"),
                std::string::npos)
          << error;
      continue;
    }
    ASSERT_TRUE(format) << error;
    EXPECT_EQ(*format, c.expected) << std::hex << *format;
    // The table could itself name a combination that cannot be written, so the chosen format is
    // also put to canWrite.
    EXPECT_TRUE(render::SoundFile::canWrite(*format, c.channels, 44100));
  }
}

TEST(RenderOutputFormatTest, TheExtensionPicksTheContainerAndTheSamplesFollowTheRequestOrTheInput) {
  constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kFlac24 = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  constexpr int kWavexFloat = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT;
  // asInput sets neither a depth nor float, which leaves the samples to the input. floats has an
  // empty depth, as float is asked for by its flag alone, while bits32 means 32-bit integers.
  const render::SampleRequest asInput, bits16{16, false}, bits24{24, false}, bits32{32, false}, floats{{}, true};
  struct Case {
    const char* output;
    int input;
    render::SampleRequest request;
    int rate;
    int expected;  // 0: refused, with reason
    const char* reason;
  };
  // Only a dot in the file name itself starts an extension, and the last one counts: take.2/out
  // has none and keeps the input's FLAC, while out.wav.bak has .bak. Case does not matter, as .WAV
  // shows. Where the new container lacks the input's depth another is chosen: 20-bit ALAC becomes
  // 24-bit WAV, and 32-bit integers become 24-bit FLAC. A depth asked for outright is never
  // swapped like that, so 32 bits for FLAC is an error. Opus input written to .ogg still becomes
  // Vorbis, though the container is the same.
  const Case cases[] = {
      // the same container, or none named: the input's samples, with the extensible chunk for float WAV
      {"out.wav", kWav24, asInput, 44100, kWav24, ""},
      {"take.2/out", kFlac16, asInput, 44100, kFlac16, ""},
      {"out", kWavFloat, asInput, 44100, kWavexFloat, ""},
      {"out.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, asInput, 8000, SF_FORMAT_WAV | SF_FORMAT_ULAW, ""},
      {"out.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, asInput, 44100,
       SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, ""},
      // another container: the input's depth where it holds it, else the nearest, else its own
      {"out.WAV", kFlac16, asInput, 44100, kWav16, ""},
      {"out.aif", kFlac24, asInput, 44100, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, ""},
      {"out.flac", kWavFloat, asInput, 44100, kFlac24, ""},
      {"out.flac", SF_FORMAT_WAV | SF_FORMAT_PCM_32, asInput, 44100, kFlac24, ""},
      {"out.flac", SF_FORMAT_WAV | SF_FORMAT_ULAW, asInput, 44100, kFlac24, ""},
      {"out.caf", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, asInput, 44100, SF_FORMAT_CAF | SF_FORMAT_DOUBLE, ""},
      {"out.wav", SF_FORMAT_CAF | SF_FORMAT_ALAC_20, asInput, 44100, kWav24, ""},
      {"out.ogg", kWav16, asInput, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ""},
      {"out.oga", kWav16, asInput, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ""},
      {"out.ogg", SF_FORMAT_OGG | SF_FORMAT_OPUS, asInput, 48000, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ""},
      {"out.opus", kWav24, asInput, 48000, SF_FORMAT_OGG | SF_FORMAT_OPUS, ""},
      {"out.mp3", kWav16, asInput, 44100, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, ""},
      // the samples asked for
      {"out.wav", kWavFloat, bits16, 44100, kWav16, ""},
      {"out.flac", kWav16, bits24, 44100, kFlac24, ""},
      {"out.wav", kFlac16, bits32, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_32, ""},
      {"out.wav", kWav16, floats, 44100, kWavexFloat, ""},
      {"out", kFlac24, floats, 44100, 0, "FLAC files cannot hold 32-bit float samples: they hold 8-bit, 16-bit and "
                                          "24-bit integer samples"},
      {"out.flac", kWav16, bits32, 44100, 0, "FLAC files cannot hold 32-bit integer samples"},
      {"out.ogg", kWav16, bits16, 44100, 0, ".ogg files hold Vorbis data, which has no bit depth: leave out --bits "
                                            "and --float"},
      {"out.oga", kWav16, bits24, 44100, 0,
       "OGG files hold Vorbis or Opus data, which has no bit depth: leave out --bits and --float"},
      {"out.mp3", kWav16, floats, 44100, 0, ".mp3 files hold MPEG Layer III data, which has no bit depth"},
      {"out.vox", kWav16, asInput, 8000, 0, "VOX ADPCM cannot hold 2 channel(s) at 8000 Hz"},
      // extensions libsndfile does not write
      {"out.mp4", kWav16, asInput, 44100, 0, "cannot tell what to write from out.mp4's extension .mp4: the "
                                             "extensions libsndfile writes here are .aif .aifc .aiff .au "},
      {"out.wav.bak", kWav16, asInput, 44100, 0, "extension .bak"},
  };
  for (const Case& c : cases) {
    // Rows share output names, so the trace adds the options that tell them apart; the depth is
    // read only when one is set.
    SCOPED_TRACE(std::string(c.output) + (c.request.floatSamples ? " --float" : "") +
                 (c.request.bits ? " --bits " + std::to_string(*c.request.bits) : ""));
    std::string error;
    // The channel count is fixed at 2, which is part of why the VOX ADPCM row is refused at 8000
    // Hz.
    const auto format = render::outputFormat(c.output, c.input, 2, c.rate, c.request, error);
    if (c.expected == 0) {
      EXPECT_FALSE(format) << std::hex << *format;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    } else {
      ASSERT_TRUE(format) << error;
      EXPECT_EQ(*format, c.expected) << std::hex << *format;
    }
  }
}

// The list in messages and --help holds the extensions users type, each
// naming a container that takes a stereo file.
TEST(RenderOutputFormatTest, EveryExtensionListedIsOneItWrites) {
  // The added space ends the last entry like the others, which both searches below need. With the
  // space in the pattern, .aif is not found inside .aiff.
  const std::string list = render::writableExtensions() + " ";
  for (const char* common : {".wav ", ".flac ", ".aif ", ".aiff ", ".ogg ", ".mp3 ", ".caf ", ".w64 ", ".rf64 "}) {
    EXPECT_NE(list.find(common), std::string::npos) << common << " in " << list;
  }
  // at stands on an entry's dot and next on the space after it, and the substring leaves out the
  // dot. In ".aif .au " the first pass has 0 and 4 and takes aif, the second has 5 and 8 and takes
  // au. Entries must be parted by a single space.
  for (size_t at = 0, next; (next = list.find(' ', at)) != std::string::npos; at = next + 1) {
    const std::string extension = list.substr(at + 1, next - at - 1);
    SCOPED_TRACE(extension);
    ASSERT_TRUE(render::containerOfExtension(extension));
    std::string error;
    // The empty request leaves the samples to the 16-bit input, and 48000 Hz is a rate Opus takes.
    const auto format = render::outputFormat("out." + extension, kWav16, 1, 48000, {}, error);
    if (format) {
      EXPECT_TRUE(render::SoundFile::canWrite(*format, 1, 48000)) << std::hex << *format;
    } else {
      // A listed container may still refuse this mono file, but only over its channels and rate;
      // another reason fails the test.
      EXPECT_NE(error.find("files cannot hold 1 channel(s) at 48000 Hz"), std::string::npos) << error;
    }
  }
}

}  // namespace
