// Host threads save chunks at once, each reading the block it was lent after
// its call returned, while another restores chunks, sets parameters and
// names the program. In the ThreadSanitizer build this must report no race,
// in the AddressSanitizer build no block read after it was freed; everywhere
// every save must work and hold only values that were set. A host thread
// beside the audio thread is tests/stereo_forms'.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "built_vst_plugin.h"

namespace kaltro_test {
namespace {

// Two savers, as an autosave thread beside the host's main thread.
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
    char name[] = "Automated";
    for (int i = 0; !done.load(); ++i) {
      float chunk[3] = {kValues[i % 4], kValues[(i + 1) % 4], kValues[(i + 2) % 4]};
      effect->dispatch(effSetChunk, 0, sizeof chunk, chunk);
      effect->setParameter(i % 3, kValues[(i + 3) % 4]);
      effect->dispatch(effSetProgramName, 0, 0, name);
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
