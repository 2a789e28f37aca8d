// A host thread writes parameters, chunks and the program name while the
// audio thread processes. In the ThreadSanitizer build this must report no
// race; everywhere the output must stay finite for valid values.
#include <atomic>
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

}  // namespace
}  // namespace kaltro_test
