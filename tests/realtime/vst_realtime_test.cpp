// The built plug-in's processing calls, in both precisions, make no
// allocation, free or mutex lock: from the very first call of an instance,
// through parameter and rate changes, every block size, in-place buffers,
// missing buffers and the recovery from NaN input and out-of-range values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "realtime_guard.h"
#include "built_vst_plugin.h"

namespace {

using kaltro_realtime::Calls;
using kaltro_realtime::callsDuring;

using kaltro_test::createEffect;
using kaltro_test::plugin;

// The guard must see what the plug-in itself calls, or zero proves nothing:
// a chunk save allocates its block inside the plug-in under a lock, and
// frees its thread's block of two saves before.
TEST(RealtimeGuard, CountsCallsMadeInsideTheLoadedPlugin) {
  auto effect = createEffect();
  void* data = nullptr;
  effect->dispatch(effGetChunk, 0, 0, &data);
  effect->dispatch(effGetChunk, 0, 0, &data);
  const Calls saving = callsDuring([&] { effect->dispatch(effGetChunk, 0, 0, &data); });
  EXPECT_GE(saving.news, 1);
  EXPECT_GE(saving.deletes, 1);
  EXPECT_GE(saving.mutexLocks, 1);

  std::mutex mutex;
  void* (*volatile allocate)(std::size_t) = std::malloc;
  const Calls own = callsDuring([&] {
    std::lock_guard<std::mutex> lock(mutex);
    std::free(allocate(16));
  });
  EXPECT_EQ(1, own.mutexLocks);
  EXPECT_EQ(1, own.allocations);
  EXPECT_EQ(1, own.frees);
}

template <typename Sample>
struct Buffers {
  std::vector<Sample> in[2], out[2];
  Sample* inputs[2];
  Sample* outputs[2];
  Buffers() {
    for (int ch = 0; ch < 2; ++ch) {
      in[ch].resize(4096);
      out[ch].resize(4096);
      for (int i = 0; i < 4096; ++i) in[ch][i] = static_cast<Sample>(0.8 * std::sin(0.01 * i + ch));
      inputs[ch] = in[ch].data();
      outputs[ch] = out[ch].data();
    }
  }
};

// What the host does before one call, on its own thread, outside the count.
struct Step {
  const char* what;
  int frames;
  std::optional<float> freq;
  float rate;      // 0: leave the rate alone
  bool inPlace;
  bool noBuffers;
  float poison;    // 0, or a value for input sample 0
};

template <typename Sample>
void expectNoCallsWhileProcessing(int32_t precision) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const Step steps[] = {
      {"the first call of the instance", 512, {}, 0, false, false, 0},
      {"the same again", 512, {}, 0, false, false, 0},
      {"a new Freq", 4096, 0.9f, 0, false, false, 0},
      {"a new rate", 64, 0.3f, 96000, false, false, 0},
      {"one frame", 1, 0.31f, 0, false, false, 0},
      {"no frames", 0, 0.32f, 0, false, false, 0},
      {"in place", 777, 0.33f, 0, true, false, 0},
      {"no buffers", 128, 0.34f, 0, false, true, 0},
      {"a NaN sample", 256, 0.35f, 44100, false, false, std::numeric_limits<Sample>::quiet_NaN()},
      {"the call after it", 256, {}, 0, false, false, 0},
      {"Freq out of range", 300, 4.0f, 0, false, false, 0},
      {"back in range", 300, 0.5f, 0, false, false, 0},
      {"a NaN Freq", 300, kNaN, 0, false, false, 0},
  };
  auto effect = createEffect();
  effect->start(44100.0f, 4096, precision);
  Buffers<Sample> b;
  bool first = true;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.freq) effect->setParameter(0, *s.freq);
    if (s.rate > 0) effect->dispatch(effSetSampleRate, 0, 0, nullptr, s.rate);
    b.in[0][0] = s.poison != 0 ? static_cast<Sample>(s.poison) : Sample(0.1);
    Sample** in = s.noBuffers ? nullptr : b.inputs;
    Sample** out = s.noBuffers ? nullptr : s.inPlace ? b.inputs : b.outputs;
    bool processed = false;
    const Calls calls = callsDuring([&] { processed = effect->process(in, out, s.frames); });
    ASSERT_TRUE(processed);
    EXPECT_EQ(0, calls.total()) << calls.describe() << (first ? " (first call)" : "");
    first = false;
  }

  // Automation as some hosts send it, from the audio thread between calls.
  const Calls automation = callsDuring([&] {
    for (int i = 0; i < 3; ++i) effect->setParameter(i, effect->getParameter(i) * 0.5f);
    effect->process(b.inputs, b.outputs, 64);
  });
  EXPECT_EQ(0, automation.total()) << automation.describe();
}

TEST(KaltroVstRealtime, SinglePrecisionProcessingNeitherAllocatesNorLocks) {
  expectNoCallsWhileProcessing<float>(kVstProcessPrecision32);
}

TEST(KaltroVstRealtime, DoublePrecisionProcessingNeitherAllocatesNorLocks) {
  expectNoCallsWhileProcessing<double>(kVstProcessPrecision64);
}

}  // namespace
