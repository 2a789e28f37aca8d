// The host's main thread loads and saves state and reads values and texts
// while the audio thread processes with events. In the ThreadSanitizer
// build this must report no race; everywhere the output must stay finite and
// every saved value must be one that was set.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "clap_host.h"

namespace claptest {
namespace {

// Exact comparison is right because values are only copied, never computed; a NaN equals nothing
// and so counts as stray.
bool isOneOf(float v, const std::vector<float>& set) {
  for (float s : set)
    if (v == s) return true;
  return false;
}

TEST(KaltroClapConcurrency, MainThreadUsesStateWhileTheAudioThreadProcesses) {
  auto p = createPlugin();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->plugin->activate(p->plugin, 48000.0, 1, 256));
  const std::vector<float> loaded = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  const std::vector<float> processed = {0.1f, 0.6f};
  // A save may fall between a load and an event, so a saved state can mix values from both
  // sources.
  std::vector<float> allowed = loaded;
  allowed.insert(allowed.end(), processed.begin(), processed.end());
  std::atomic<bool> done{false};
  std::atomic<bool> strayValue{false};

  // This thread plays the host's main thread, while the test's own thread does the audio
  // processing.
  std::thread main([&] {
    for (int i = 0; !done.load(); ++i) {
      // Three neighbouring values, wrapping round: i = 4 loads 1.0, 0.0 and 0.25. As raw floats
      // they make up the 12-byte state.
      const float values[3] = {loaded[i % 5], loaded[(i + 1) % 5], loaded[(i + 2) % 5]};
      InStream in;
      in.bytes.resize(12);
      std::memcpy(in.bytes.data(), values, 12);
      p->state->load(p->plugin, &in.stream);
      OutStream out;
      p->state->save(p->plugin, &out.stream);
      float saved[3];
      std::memcpy(saved, out.bytes.data(), 12);
      for (float v : saved)
        if (!isOneOf(v, allowed)) strayValue = true;
      double value;
      p->params->get_value(p->plugin, i % 3, &value);
      char text[64];
      p->params->value_to_text(p->plugin, i % 3, value, text, sizeof text);
      std::this_thread::yield();
    }
  });

  std::vector<float> in(256), left(256), right(256);
  for (int i = 0; i < 256; ++i) in[i] = std::sin(0.05f * i);
  // Both input channels share one buffer, while each output has its own.
  float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {left.data(), right.data()};
  clap_audio_buffer inPort{}, outPort{};
  inPort.channel_count = outPort.channel_count = 2;
  inPort.data32 = inputs;
  outPort.data32 = outputs;
  bool finite = true;
  for (int block = 0; block < 400; ++block) {
    EventList events;
    // Block 0 sets parameter 0 to 0.1 at frame 0 and parameter 1 to 0.6 at frame 100; later blocks
    // rotate through all three.
    events.value(0, block % 3, processed[block % 2]);
    events.value(100, (block + 1) % 3, processed[(block + 1) % 2]);
    clap_process process{};
    process.frames_count = 256;
    process.audio_inputs = &inPort;
    process.audio_outputs = &outPort;
    process.audio_inputs_count = process.audio_outputs_count = 1;
    process.in_events = events.in();
    EXPECT_EQ(CLAP_PROCESS_CONTINUE, p->plugin->process(p->plugin, &process));
    // The result is gathered rather than asserted, because returning early would destroy a thread
    // that is still joinable and end the program.
    for (int i = 0; i < 256; ++i) finite = finite && std::isfinite(left[i]) && std::isfinite(right[i]);
  }
  // The other thread loops until it sees this, so it must be set before the join.
  done = true;
  main.join();
  EXPECT_TRUE(finite);
  EXPECT_FALSE(strayValue);
}

}  // namespace
}  // namespace claptest
