// Hours of hostile hosting compressed into one run, through the built
// plug-in binary: random block sizes, 32- and 64-bit calls interleaved,
// parameters thrown anywhere (out of range, NaN, infinite), bursts of NaN,
// infinite, subnormal and full-scale input, rate changes, chunk saves and
// restores. Every call whose input and parameters are valid must give finite
// output, whatever came before; and the heap must not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "heap_in_use.h"
#include "built_vst_plugin.h"

#ifndef KALTRO_SOAK_FRAMES
#define KALTRO_SOAK_FRAMES 10000000
#endif

namespace {

using kaltro_test::createEffect;
using kaltro_test::plugin;

// The same stream of choices on every platform (unlike the standard
// distributions, whose algorithms the libraries choose).
class Random {
 public:
  explicit Random(std::uint64_t seed) : s_(seed ? seed : 1) {}
  std::uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }     // [0, 1)
  double signedUnit() { return 2.0 * unit() - 1.0; }                        // [-1, 1)

 private:
  std::uint64_t s_;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

bool validParameter(float v) { return v >= 0.0f && v <= 1.0f; }  // false for NaN

// One value in ten is invalid, so that most calls are checked and a bad
// value usually meets valid calls after it.
float randomParameter(Random& r) {
  switch (r.below(30)) {
    case 0: return kNaN;
    case 1: return r.chance(50) ? kInf : -kInf;
    case 2: {  // out of range, from a little to absurdly
      const float out[] = {-0.5f, -1e-7f, 1.0000001f, 1.5f, 2.0f, 10.0f, -3e38f, 3e38f};
      return out[r.below(8)];
    }
    case 3: return std::numeric_limits<float>::denorm_min() * static_cast<float>(1 + r.below(1000));
    case 4: return r.chance(50) ? 0.0f : 1.0f;
    case 5: return -0.0f;
    default: return static_cast<float>(r.unit());
  }
}

// What a block's input holds.
enum class Input { Music, FullScale, Subnormal, Silence, NaNBurst, InfBurst };

template <typename Sample>
bool fill(std::vector<Sample>& x, int frames, Input kind, Random& r) {
  double phase = r.unit() * 6.283;
  const double step = 0.001 + 0.3 * r.unit();
  for (int i = 0; i < frames; ++i) {
    switch (kind) {
      case Input::Music: x[i] = static_cast<Sample>(0.7 * std::sin(phase += step) + 0.3 * r.signedUnit()); break;
      case Input::FullScale: x[i] = static_cast<Sample>((i / (1 + frames / 16)) % 2 ? 1.0 : -1.0); break;
      case Input::Subnormal:
        x[i] = std::numeric_limits<Sample>::denorm_min() * static_cast<Sample>(r.below(64) - 32);
        break;
      default: x[i] = Sample(0); break;
    }
  }
  if (frames == 0) return true;
  if (kind == Input::NaNBurst || kind == Input::InfBurst) {
    const int start = r.below(frames), length = 1 + r.below(frames - start);
    for (int i = start; i < start + length; ++i) {
      const Sample bad = kind == Input::NaNBurst ? std::numeric_limits<Sample>::quiet_NaN()
                                                 : std::numeric_limits<Sample>::infinity();
      x[i] = r.chance(50) ? bad : -bad;
    }
    return false;
  }
  return true;
}

template <typename Sample>
struct Stereo {
  std::vector<Sample> in[2], out[2];
  explicit Stereo(int capacity) {
    for (auto* v : {&in[0], &in[1], &out[0], &out[1]}) v->assign(capacity, Sample(0));
  }
};

// The largest magnitude, or infinity if any sample is not finite.
template <typename Sample>
double peak(const std::vector<Sample>& v, int frames) {
  double p = 0;
  for (int i = 0; i < frames; ++i) {
    if (!std::isfinite(v[i])) return std::numeric_limits<double>::infinity();
    p = std::max(p, std::fabs(static_cast<double>(v[i])));
  }
  return p;
}

// What the latest calls were, told when one fails.
struct CallRecord {
  int bits = 0, frames = 0;
  Input input = Input::Music;
  float parameters[3] = {};
  double peak = 0;  // largest output magnitude, infinity if any was not finite
};

struct Tally {
  long long frames = 0, calls = 0, checked = 0, badInput = 0, badParameters = 0, inPlace = 0;
  CallRecord recent[6];
  CallRecord& latest() { return recent[calls % 6]; }
  std::string history() const {
    const char* inputs[] = {"music", "full scale", "subnormal", "silence", "NaN burst", "infinity burst"};
    std::string text;
    for (long long c = calls > 5 ? calls - 5 : 1; c <= calls; ++c) {
      const CallRecord& r = recent[c % 6];
      text += "\n  call " + std::to_string(c) + ": " + std::to_string(r.bits) + "-bit, " + std::to_string(r.frames) +
              " frames of " + inputs[static_cast<int>(r.input)] + ", parameters " + std::to_string(r.parameters[0]) +
              " " + std::to_string(r.parameters[1]) + " " + std::to_string(r.parameters[2]) + ", peak " +
              std::to_string(r.peak);
    }
    return text;
  }
};

// One processing call of random size and precision with random input;
// false (and a failure) if it was valid and its output was not finite.
template <typename Sample>
bool processOnce(vsthost::HostedEffect& effect, Stereo<Sample>& b, int frames, bool parametersValid, Random& r,
                 const float* parameters, Tally& tally) {
  const Input kinds[] = {Input::Music,     Input::Music,     Input::Music,   Input::FullScale,
                         Input::Subnormal, Input::Silence,   Input::NaNBurst, Input::InfBurst};
  const Input kind = kinds[r.below(r.chance(90) ? 6 : 8)];
  bool inputValid = fill(b.in[0], frames, kind, r);
  inputValid = fill(b.in[1], frames, r.chance(70) ? kind : Input::Music, r) && inputValid;
  const bool inPlace = r.chance(20);
  Sample* inputs[] = {b.in[0].data(), b.in[1].data()};
  Sample* outputs[] = {b.out[0].data(), b.out[1].data()};
  EXPECT_TRUE(effect.process(inputs, inPlace ? inputs : outputs, frames));
  ++tally.calls;
  const std::vector<Sample>* result = inPlace ? b.in : b.out;
  CallRecord& record = tally.latest();
  record = {static_cast<int>(sizeof(Sample) * 8), frames, kind, {parameters[0], parameters[1], parameters[2]},
            std::max(peak(result[0], frames), peak(result[1], frames))};
  tally.frames += frames;
  tally.inPlace += inPlace;
  if (!inputValid) ++tally.badInput;
  if (!parametersValid) ++tally.badParameters;
  if (!inputValid || !parametersValid) return true;
  ++tally.checked;
  if (std::isfinite(record.peak)) return true;
  ADD_FAILURE() << "non-finite output from a valid call; the latest calls:" << tally.history();
  return false;
}

std::uint64_t soakSeed() {
  if (const char* s = std::getenv("KALTRO_SOAK_SEED")) return std::strtoull(s, nullptr, 0);
  return 0x5eed2024;
}

TEST(KaltroVstSoak, ValidCallsStayFiniteThroughEveryAbuse) {
  const std::uint64_t seed = soakSeed();
  SCOPED_TRACE(testing::Message() << "KALTRO_SOAK_SEED=" << seed);
  Random r(seed);
  auto effect = createEffect();
  effect->start(44100.0f, 4096);
  Stereo<float> b32(4096);
  Stereo<double> b64(4096);
  float parameters[3] = {0.5f, 0.5f, 1.0f};
  Tally tally;
  const long long heapBefore = heapInUse();

  while (tally.frames < KALTRO_SOAK_FRAMES) {
    if (r.chance(25)) {  // the host moves a knob, or automation goes wild
      for (int i = 0; i < 3; ++i) {
        if (r.chance(50)) {
          parameters[i] = randomParameter(r);
          effect->setParameter(i, parameters[i]);
        }
      }
    }
    if (r.chance(2)) {  // a saved state comes back: pinned into range
      float chunk[3];
      for (float& v : chunk) v = r.chance(20) ? randomParameter(r) : static_cast<float>(r.unit());
      effect->dispatch(effSetChunk, r.below(2), sizeof chunk, chunk);
      for (int i = 0; i < 3; ++i) parameters[i] = effect->getParameter(i);
    }
    if (r.chance(1)) {
      const float rates[] = {8000.0f, 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f};
      effect->dispatch(effSetSampleRate, 0, 0, nullptr, rates[r.below(7)]);
    }
    const int frames = r.chance(25) ? r.below(65) : r.below(4097);
    const bool parametersValid =
        validParameter(parameters[0]) && validParameter(parameters[1]) && validParameter(parameters[2]);
    const bool ok = r.chance(50) ? processOnce(*effect, b32, frames, parametersValid, r, parameters, tally)
                                 : processOnce(*effect, b64, frames, parametersValid, r, parameters, tally);
    if (!ok) break;
  }
  EXPECT_LE(heapInUse() - heapBefore, kHeapSlack) << "bytes the processing calls left on the heap";
  std::cout << "soak: " << tally.frames << " frames in " << tally.calls << " calls, " << tally.checked
            << " checked; " << tally.badInput << " with bad input, " << tally.badParameters
            << " with bad parameters, " << tally.inPlace << " in place\n";
}

// A host that saves its state thousands of times (autosave, undo) and makes
// and closes instances must not see the plug-in's heap grow.
TEST(KaltroVstSoak, SavingRestoringAndReopeningDoNotGrowTheHeap) {
  auto effect = createEffect();
  effect->start(48000.0f, 512);
  void* data = nullptr;
  ASSERT_EQ(12, effect->dispatch(effGetChunk, 0, 0, &data));  // the plug-in keeps the latest block
  const long long before = heapInUse();
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(12, effect->dispatch(effGetChunk, i % 2, 0, &data));
    float copy[3];
    std::memcpy(copy, data, sizeof copy);
    effect->dispatch(effSetChunk, i % 2, sizeof copy, copy);
  }
  EXPECT_LE(heapInUse() - before, kHeapSlack) << "bytes kept by 20000 chunk saves and restores";

  const long long beforeInstances = heapInUse();
  for (int i = 0; i < 500; ++i) {
    auto another = createEffect();
    another->start(44100.0f, 256);
    another->dispatch(effGetChunk, 0, 0, &data);
  }  // each closed again here
  EXPECT_LE(heapInUse() - beforeInstances, kHeapSlack) << "bytes kept by 500 opened and closed instances";
}

}  // namespace
