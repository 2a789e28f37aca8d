#include "cli/output_format.h"

#include <sndfile.h>

#include "cli/audio_file.h"

namespace render {
namespace {

// An upper bound per sample: compressed codings take less than a byte.
int64_t bytesPerSample(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 1;
  }
}

bool countsInSixtyFourBits(int major) {
  switch (major) {
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
    case SF_FORMAT_CAF:
    case SF_FORMAT_FLAC:
    case SF_FORMAT_OGG:
    case SF_FORMAT_MPEG:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<int> formatForLength(int format, int channels, int64_t frames, std::string& error) {
  const int major = format & SF_FORMAT_TYPEMASK;
  // Divided rather than multiplied, so that no frame count overflows.
  const bool fits = frames <= kClassicDataLimit / (channels * bytesPerSample(format));
  if (fits || countsInSixtyFourBits(major)) return format;
  if (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) {
    const int rf64 = SF_FORMAT_RF64 | (format & SF_FORMAT_SUBMASK);
    if (SoundFile::canWrite(rf64, channels, 44100)) return rf64;  // any rate: only the coding decides
  }
  error = "the output would pass 4 GiB, more than " + formatName(format) +
          " can hold: name OUTPUT .wav (written as RF64 past 4 GiB), .w64, .caf or .flac";
  return std::nullopt;
}

}  // namespace render
