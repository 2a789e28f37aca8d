// What the shared suite's tests share: a form's instance beside the plain
// reference, the sample sizes a form takes, a run of blocks against the
// reference, and the bytes of a saved state.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "reference_kaltro.h"
#include "split_blocks.h"
#include "stereo_form.h"
#include "stereo_samples.h"

namespace stereo_forms {

using reference::StereoSamples;
using reference::testSignal;

// An instance of a form and a reference whose noise starts alike: both draw
// from the C library's generator, which the plug-ins share with the tests.
template <class Form>
struct Seeded {
  std::unique_ptr<Form> form;
  reference::Stereo reference;
  explicit Seeded(unsigned seed, std::optional<double> rate = std::nullopt) {
    std::srand(seed);
    form = std::make_unique<Form>(rate);
    std::srand(seed);
    reference.seedNoise();
    EXPECT_TRUE(form->made());
  }
};

// run(float{}) and, for a form with a 64-bit path, run(double{}).
template <class Form, class Run>
void forEachSampleSize(Run&& run) {
  run(float{});
  if constexpr (Form::kTakes64) run(double{});
}

struct Block {
  int frames;
  bool doublePrecision;
  std::vector<Change> changes;
};

// The values a host gives before a block, as changes at its first frame.
inline std::vector<Change> values(double freq, double reso, double output) {
  return {{0, 0, freq}, {1, 0, reso}, {2, 0, output}};
}

// Ramps over a stretch of frames: Freq up, Reso down, Output held.
inline float rampAt(int id, int frame, int frames) {
  const float at = static_cast<float>(frame) / frames;
  return id == 0 ? 0.2f + 0.6f * at : id == 1 ? 0.97f - 0.3f * at : 0.8f;
}

// The blocks through an instance seeded with seed, at rate, and through the
// reference, which reads their changes as the form does: the same bits in
// both sample sizes. A form without a 64-bit path takes every block in 32.
template <class Form>
void expectReferenceBits(std::vector<Block> blocks, std::optional<double> rate, unsigned seed) {
  if constexpr (!Form::kTakes64)
    for (Block& b : blocks) b.doublePrecision = false;
  Seeded<Form> s(seed, rate);
  ASSERT_TRUE(s.form->made());
  const reference::Reading reading = Form::kMidBlock == MidBlock::ReachedAtItsFrame
                                         ? reference::Reading::ReachedAtItsFrame
                                         : reference::Reading::HoldsFromItsFrame;
  // The rate as the effect holds it: a float.
  const double heldRate = static_cast<float>(rate.value_or(44100.0));
  reference::expectSplitReferenceBits(s.reference, blocks, heldRate, reading, [&](const Block& b, auto& samples) {
    return s.form->process(samples.inputs, samples.outputs, b.frames, b.changes);
  });
}

// A saved state: three little-endian floats (every build is little-endian).
inline std::vector<unsigned char> stateOf(const std::array<float, 3>& values) {
  std::vector<unsigned char> bytes(12);
  std::memcpy(bytes.data(), values.data(), 12);
  return bytes;
}

inline std::array<float, 3> valuesOf(const std::optional<std::vector<unsigned char>>& state) {
  std::array<float, 3> values{};
  EXPECT_TRUE(state && state->size() == 12) << "a state of 12 bytes";
  if (state && state->size() >= 12) std::memcpy(values.data(), state->data(), 12);
  return values;
}

}  // namespace stereo_forms
