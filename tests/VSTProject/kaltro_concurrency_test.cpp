// Host threads write parameters, chunks and the program name, and save
// chunks at once, while the audio thread processes. In the ThreadSanitizer
// build this must report no race, in the AddressSanitizer build no block
// read after it was freed; everywhere the output must stay finite for valid
// values and every saved value must be one that was set.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>
#include <thread>
#include <vector>

#include "loaded_plugin.h"

namespace kaltro_test {
namespace {

TEST(KaltroVstConcurrency, HostThreadWritesWhileTheAudioThreadProcesses) {
  auto effect = createEffect();
  effect->start(48000.0f, 256);
  std::atomic<bool> done{false};

  std::thread host([&] {
    float chunk[3] = {0.2f, 0.8f, 0.9f};
    char name[] = "Automated";
    for (int i = 0; !done.load(); ++i) {
      effect->setParameter(i % 3, static_cast<float>(i % 100) / 100.0f);
      chunk[i % 3] = static_cast<float>(i % 7) / 7.0f;
      effect->dispatch(effSetChunk, 0, sizeof chunk, chunk);
      void* saved = nullptr;
      effect->dispatch(effGetChunk, 0, 0, &saved);
      effect->dispatch(effSetProgramName, 0, 0, name);
      effect->text(effGetParamDisplay, i % 3);
      std::this_thread::yield();
    }
  });

  std::vector<float> in(256), left(256), right(256);
  for (int i = 0; i < 256; ++i) in[i] = std::sin(0.05f * i);
  float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {left.data(), right.data()};
  std::vector<double> in64(in.begin(), in.end()), left64(256), right64(256);
  double* inputs64[] = {in64.data(), in64.data()};
  double* outputs64[] = {left64.data(), right64.data()};
  bool finite = true;
  for (int call = 0; call < 2000; ++call) {
    if (call % 2) {
      effect->process(inputs64, outputs64, 256);
      finite = finite && std::isfinite(left64[255]) && std::isfinite(right64[255]);
    } else {
      effect->process(inputs, outputs, 256);
      finite = finite && std::isfinite(left[255]) && std::isfinite(right[255]);
    }
  }
  done = true;
  host.join();
  EXPECT_TRUE(finite);
}

// Two savers, as an autosave thread beside the host's main thread, each
// copying its block after the call returned, while a third thread restores
// chunks and sets parameters.
TEST(KaltroVstConcurrency, HostThreadsSaveChunksAtOnce) {
  auto effect = createEffect();
  const float kValues[] = {0.25f, 0.5f, 0.75f, 1.0f};
  auto isSetValue = [&](float v) { return std::find(std::begin(kValues), std::end(kValues), v) != std::end(kValues); };
  std::atomic<bool> done{false};
  std::atomic<int> badValues{0}, failedSaves{0};

  auto saver = [&] {
    for (int i = 0; i < 20000; ++i) {
      void* data = nullptr;
      if (effect->dispatch(effGetChunk, i % 2, 0, &data) != 12 || !data) {
        ++failedSaves;
        continue;
      }
      float copy[3];
      std::memcpy(copy, data, sizeof copy);
      for (float v : copy) badValues += isSetValue(v) ? 0 : 1;
    }
  };
  std::thread writer([&] {
    for (int i = 0; !done.load(); ++i) {
      float chunk[3] = {kValues[i % 4], kValues[(i + 1) % 4], kValues[(i + 2) % 4]};
      effect->dispatch(effSetChunk, 0, sizeof chunk, chunk);
      effect->setParameter(i % 3, kValues[(i + 3) % 4]);
    }
  });
  std::thread main(saver), autosave(saver);
  main.join();
  autosave.join();
  done = true;
  writer.join();
  EXPECT_EQ(0, failedSaves.load());
  EXPECT_EQ(0, badValues.load());
}

}  // namespace
}  // namespace kaltro_test
