// What is the VST 2 interface's own in processing: a rate set between any
// two calls, which takes effect at the next without starting again, and a
// negative frame count, a call of no frames. What every stereo form shares
// is tests/stereo_forms'.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "built_vst_plugin.h"
#include "reference_kaltro.h"
#include "split_blocks.h"
#include "stereo_samples.h"

namespace kaltro_test {
namespace {

using reference::StereoSamples;

TEST(KaltroVstProcess, TakesARateBetweenCallsAndANegativeCountAsNoFrames) {
  const struct Call {
    int frames;
    float A, B, C;
    bool doublePrecision;
    float sampleRate;  // 0: leave as it is
  } calls[] = {
      {512, 0.5f, 0.5f, 1.0f, false, 0},
      {256, 1.0f, 0.0f, 0.3f, false, 48000},
      {1024, 0.4f, 0.7f, 1.0f, true, 96000},
      {-5, 0.5f, 0.5f, 1.0f, false, 44100},  // negative counts write nothing, but the glide moves
      {97, 0.5f, 0.5f, 1.0f, false, 0},
      {300, 0.2f, 0.9f, 0.8f, true, 0},
  };
  int total = 0;
  for (const Call& c : calls) total += c.frames > 0 ? c.frames : 0;
  const std::vector<double> left = reference::testSignal(total, 1), right = reference::testSignal(total, 2);
  StereoSamples<float> f32(left, right), r32(left, right);
  StereoSamples<double> f64(left, right), r64(left, right);

  std::srand(1234);
  auto effect = createEffect();
  std::srand(1234);
  reference::Stereo ref;
  ref.seedNoise();
  double rate = 44100.0;
  size_t at = 0;
  for (const Call& c : calls) {
    if (c.sampleRate > 0) {
      effect->dispatch(effSetSampleRate, 0, 0, nullptr, c.sampleRate);
      rate = c.sampleRate;
    }
    effect->setParameter(0, c.A);
    effect->setParameter(1, c.B);
    effect->setParameter(2, c.C);
    for (auto* b : {&f32, &r32}) b->pointAt(at);
    for (auto* b : {&f64, &r64}) b->pointAt(at);
    const int n = c.frames > 0 ? c.frames : 0;
    if (c.doublePrecision) {
      effect->process(f64.inputs, f64.outputs, c.frames);
      ref.run(r64.inputs, r64.outputs, n, c.A, c.B, c.C, rate, false);
    } else {
      effect->process(f32.inputs, f32.outputs, c.frames);
      ref.run(r32.inputs, r32.outputs, n, c.A, c.B, c.C, rate, true);
    }
    at += n;
  }
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_EQ(0, std::memcmp(r32.out[ch].data(), f32.out[ch].data(), total * sizeof(float))) << "32-bit ch " << ch;
    EXPECT_EQ(0, std::memcmp(r64.out[ch].data(), f64.out[ch].data(), total * sizeof(double))) << "64-bit ch " << ch;
  }
}

}  // namespace
}  // namespace kaltro_test
