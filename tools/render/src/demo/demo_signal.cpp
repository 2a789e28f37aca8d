// kaltro-demo-signal: writes a 5-second stereo test signal that a resonant
// filter has plenty to do with: a saw chord held throughout, with a noise
// burst, a sine sweep and a run of plucks over it. The same bits every time.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/file_formats.h"
#include "kaltro/version.h"

namespace {

// kUsage repeats the rate, the length and the peak (0.7 is -3.1 dBFS) in words, so change them
// together.
constexpr int kRate = 44100;
constexpr double kSeconds = 5.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.7;  // headroom for the filter's resonance
// What the signal is written as where the output's extension leaves it open.
constexpr int kOwnFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_24;

const char kUsage[] =
    "usage: kaltro-demo-signal OUTPUT\n"
    "  Writes a 5-second stereo test signal at 44100 Hz, the same bits every time:\n"
    "  a saw chord held throughout, with a noise burst, a sine sweep and plucks\n"
    "  over it, peaking at -3.1 dBFS. OUTPUT's extension picks the file format, as\n"
    "  for kaltro-render (.wav, .flac, .aiff, .ogg and the others libsndfile\n"
    "  writes); the samples are 24-bit where the format holds them. An OUTPUT\n"
    "  without an extension is a 24-bit WAV.\n"
    "  --help     this text, on standard output\n"
    "  --version  kaltro-demo-signal's version, which is Kaltro's\n"
    "Exit status: 0 written, 1 not written, 2 for a usage error.\n";

// A band-limited sawtooth: the naive ramp with its step smoothed (PolyBLEP).
class Saw {
 public:
  // Phase runs in cycles from 0 up to 1, and step_ is the advance per sample, about 0.01 at 440
  // Hz. The starting phase must lie in that range and hz below kRate, since next wraps by a single
  // subtraction.
  explicit Saw(double hz, double phase = 0.0) : step_(hz / kRate), phase_(phase) {}
  double next() {
    double y = 2.0 * phase_ - 1.0;
    y -= blep(phase_);
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return y;
  }

 private:
  // The correction for the jump from 1 to -1, nonzero only within one step of it on either side.
  // It nears 1 just before the wrap and is -1 at phase 0, so both sides of the corrected wave meet
  // at 0; a full step away it has faded to 0.
  double blep(double t) const {
    if (t < step_) {
      t /= step_;
      return t + t - t * t - 1.0;
    }
    if (t > 1.0 - step_) {
      t = (t - 1.0) / step_;
      return t * t + t + t + 1.0;
    }
    return 0.0;
  }
  double step_;
  double phase_;
};

// xorshift32 white noise in [-1, 1).
class Noise {
 public:
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Reads the 32 bits as signed and scales by 2 to the -31, so the lowest value gives exactly
    // -1.
    return static_cast<int32_t>(state_) * 0x1p-31;
  }

 private:
  // A fixed seed keeps the output repeatable. It must not be 0, which the shifts would leave at 0
  // for good.
  uint32_t state_ = 0x2545F491u;
};

// Rises over attack seconds, falls over release seconds before length.
double envelope(double t, double length, double attack, double release) {
  if (t < 0.0 || t >= length) return 0.0;
  // The lowest of the three wins. With a 0.05 s attack, t = 0.025 gives 0.5. attack and release
  // must be above 0.
  return std::min({1.0, t / attack, (length - t) / release});
}

// Twelve semitones double the pitch: -12 gives 220 Hz and -36 gives 55 Hz.
double noteHz(int semitonesFromA440) { return 440.0 * std::pow(2.0, semitonesFromA440 / 12.0); }

void addChord(std::vector<double>& left, std::vector<double>& right) {
  // A minor with a ninth, each voice a little sharper on the right.
  const int notes[] = {-36, -29, -24, -21, -17};
  const double start = 0.0, length = kSeconds;
  for (int n : notes) {
    // The detuning and the different starting phase keep the two channels from being identical.
    Saw l(noteHz(n) * 0.998), r(noteHz(n) * 1.002, 0.37);
    for (int i = 0; i < static_cast<int>(length * kRate); ++i) {
      const double e = 0.12 * envelope(i / double(kRate), length, 0.05, 0.3);
      // There is no bounds check here: start plus length must stay within kSeconds, and the chord
      // already fills all of it.
      const size_t at = static_cast<size_t>(start * kRate) + i;
      left[at] += e * l.next();
      right[at] += e * r.next();
    }
  }
}

void addNoiseBurst(std::vector<double>& left, std::vector<double>& right) {
  const double start = 1.4, length = 0.6;
  Noise noise;
  for (int i = 0; i < static_cast<int>(length * kRate); ++i) {
    const double t = i / double(kRate);
    // The exponential sets the decay, to about 0.29 after 0.15 s; the envelope only softens the
    // start and brings the end to zero.
    const double e = 0.8 * std::exp(-t / 0.15) * envelope(t, length, 0.002, 0.05);
    const size_t at = static_cast<size_t>(start * kRate) + i;
    // Each channel takes its own draw from the one generator, so left and right differ. Swapping
    // the two lines would change the output.
    left[at] += e * noise.next();
    right[at] += e * noise.next();
  }
}

void addSweep(std::vector<double>& left, std::vector<double>& right) {
  // A sine from 60 Hz to 6 kHz, exponentially, panned from left to right.
  const double start = 2.1, length = 1.0, low = 60.0, high = 6000.0;
  double phase = 0.0;
  for (int i = 0; i < static_cast<int>(length * kRate); ++i) {
    const double t = i / double(kRate);
    // Adds up cycles sample by sample because the pitch keeps moving; multiplying the current
    // pitch by t would overshoot it. Halfway through, the pitch is 600 Hz.
    phase += low * std::pow(high / low, t / length) / kRate;
    const double y = 0.3 * envelope(t, length, 0.02, 0.05) * std::sin(2.0 * kPi * phase);
    const size_t at = static_cast<size_t>(start * kRate) + i;
    // The squares of the cosine and sine sum to 1, so the power holds steady across the pan;
    // midway each side gets about 0.71.
    left[at] += y * std::cos(0.5 * kPi * t / length);
    right[at] += y * std::sin(0.5 * kPi * t / length);
  }
}

void addPlucks(std::vector<double>& left, std::vector<double>& right) {
  // An arpeggio of decaying saws, alternating left and right.
  const int notes[] = {-12, -9, -5, 0, 3, 0, -5, -9};
  const double start = 3.3, spacing = 0.2, length = 0.4;
  for (int k = 0; k < 8; ++k) {
    Saw saw(noteHz(notes[k]));
    const double pan = k % 2 ? 0.8 : 0.2;
    const size_t first = static_cast<size_t>((start + k * spacing) * kRate);
    // The last pluck starts at 4.7 s and would run to 5.1 s, so the size check cuts it at the end
    // of the buffer, when it has decayed to about 2%. Plucks overlap, as each lasts two spacings.
    for (int i = 0; i < static_cast<int>(length * kRate) && first + i < left.size(); ++i) {
      const double t = i / double(kRate);
      const double y = 0.7 * std::exp(-t / 0.08) * envelope(t, length, 0.001, 0.02) * saw.next();
      left[first + i] += y * (1.0 - pan);
      right[first + i] += y * pan;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("kaltro-demo-signal (Kaltro) %s\n", kaltro::kVersionText);
    return 0;
  }
  // A leading dash marks an option, so a file named that way has to be given with a path, as in
  // ./-x.wav.
  if (argc != 2 || argv[1][0] == '-') {
    if (argc == 2) std::fprintf(stderr, "kaltro-demo-signal: unknown option %s\n", argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  // Settled before any synthesis, so an unsuitable name ends as a usage error with no file opened.
  const auto format = render::outputFormat(argv[1], kOwnFormat, 2, kRate, {}, error);
  if (!format) {
    std::fprintf(stderr, "kaltro-demo-signal: %s\n", error.c_str());
    return 2;
  }
  const size_t frames = static_cast<size_t>(kSeconds * kRate);
  std::vector<double> left(frames, 0.0), right(frames, 0.0);
  // Each call adds to what is there. Keep the order, since floating-point sums can differ in their
  // last bits when it changes.
  addChord(left, right);
  addNoiseBurst(left, right);
  addSweep(left, right);
  addPlucks(left, right);

  double peak = 0.0;
  // One peak for both channels gives them the same gain and keeps the stereo balance. The chord
  // ensures it is above 0 for the division below.
  for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  std::vector<double> interleaved(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    interleaved[2 * i] = left[i] * kPeak / peak;
    interleaved[2 * i + 1] = right[i] * kPeak / peak;
  }

  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = *format;
  SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
  if (!file) {
    // With no handle from the failed open, libsndfile gives its latest error for a null one.
    std::fprintf(stderr, "kaltro-demo-signal: cannot write %s: %s\n", argv[1], sf_strerror(nullptr));
    return 1;
  }
  const sf_count_t written = sf_writef_double(file, interleaved.data(), static_cast<sf_count_t>(frames));
  // Closes before either result is checked, since closing may itself fail, and a short write must
  // still release the file.
  const int closed = sf_close(file);
  if (written != static_cast<sf_count_t>(frames) || closed != 0) {
    std::fprintf(stderr, "kaltro-demo-signal: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
