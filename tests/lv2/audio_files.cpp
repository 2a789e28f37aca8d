// Test files for the LV2 tool checks, through libsndfile:
//   audio_files make FILE     writes 1.5 s of stereo float test signal
//   audio_files same A B      exits 0 if A and B hold the same samples, bit for bit
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The two channels test different things: a sine sweep on the left, and on the right noise broken
// by runs of exact silence. Nothing depends on time or on a library generator, so each run
// computes the same samples. 66150 frames at 44100 Hz are the 1.5 s.
int make(const char* path) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (!file) return std::fprintf(stderr, "%s: %s\n", path, sf_strerror(nullptr)), 1;
  const int frames = 66150;
  std::vector<float> samples(2 * frames);
  unsigned noise = 1;
  for (int i = 0; i < frames; ++i) {
    noise = noise * 1664525u + 1013904223u;
    // The phase grows with i squared, so the pitch rises by 0.1 Hz per frame: 50 Hz at frame 0,
    // about 6665 Hz at the end.
    const double sweep = std::sin(2 * M_PI * (50.0 * i + 0.05 * i * i) / 44100.0);
    samples[2 * i] = static_cast<float>(0.5 * sweep);
    // The shift leaves 24 bits, which a float holds exactly; scaled and moved they lie in [-0.5,
    // 0.5). Frames 0 to 1999, 20000 to 21999 and so on are zero, while the noise state still
    // advances.
    samples[2 * i + 1] = i % 20000 < 2000 ? 0.0f : static_cast<float>((noise >> 8) * 0x1p-24 - 0.5);
  }
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  return 0;
}

bool read(const char* path, SF_INFO& info, std::vector<float>& samples) {
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (!file) return std::fprintf(stderr, "%s: %s\n", path, sf_strerror(nullptr)), false;
  samples.resize(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  return true;
}

int same(const char* a, const char* b) {
  SF_INFO ia{}, ib{};
  std::vector<float> sa, sb;
  if (!read(a, ia, sa) || !read(b, ib, sb)) return 2;
  // Equal shapes give both vectors one length, so the loop may index sb by sa's size.
  if (ia.channels != ib.channels || ia.frames != ib.frames)
    return std::fprintf(stderr, "shapes differ: %d x %lld and %d x %lld\n", ia.channels,
                        static_cast<long long>(ia.frames), ib.channels, static_cast<long long>(ib.frames)),
           1;
  for (size_t i = 0; i < sa.size(); ++i) {
    // Comparing bytes tells 0.0 from -0.0 and lets identical NaNs match, which == would not.
    if (std::memcmp(&sa[i], &sb[i], sizeof(float)) != 0)
      return std::fprintf(stderr, "first difference at frame %zu, channel %zu: %a and %a\n", i / ia.channels,
                          i % ia.channels, sa[i], sb[i]),
             1;
  }
  std::printf("same %lld frames of %d channels\n", static_cast<long long>(ia.frames), ia.channels);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) return make(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "same") == 0) return same(argv[2], argv[3]);
  std::fputs("usage: audio_files make FILE | audio_files same A B\n", stderr);
  return 2;
}
