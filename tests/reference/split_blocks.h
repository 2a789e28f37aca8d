// What the tests of the stereo plug-in forms share: a test signal, the plain
// reference's two readings of a block with changes inside it, and the run of
// a form's blocks against one.
#pragma once

#include <cmath>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "reference_kaltro.h"
#include "stereo_samples.h"

namespace reference {

// Noise, a sweep, silence, full-scale steps and values so small that the
// guard takes them for silence, by turns.
inline std::vector<double> testSignal(int frames, std::uint32_t seed) {
  std::vector<double> x(frames);
  for (int i = 0; i < frames; ++i) {
    seed = xorshift(seed);
    const double noise = static_cast<std::int32_t>(seed) * 0x1p-31;
    switch ((i / 300) % 5) {
      case 0: x[i] = 0.5 * noise; break;
      case 1: x[i] = std::sin(0.0001 * i * i); break;
      case 2: x[i] = 0.0; break;
      case 3: x[i] = (i / 40) % 2 ? 1.0 : -1.0; break;
      default: x[i] = noise * 1e-24; break;  // below the guard threshold
    }
  }
  return x;
}

// The reference's reading of a block of frames with changes (each with an
// id, an offset within the block and a value, in each id's offset order)
// where a change's value holds from its frame on: stretches between frames
// where a value in force changes, each run with the values at its first
// frame. values holds those in force before the block, and after it those
// after it.
template <typename Sample, typename Change>
void runSplit(Stereo& r, StereoSamples<Sample>& b, int frames, const std::vector<Change>& changes,
              float (&values)[3], double rate) {
  std::vector<std::vector<float>> perFrame(frames > 0 ? frames : 1);
  for (int t = 0; t < static_cast<int>(perFrame.size()); ++t) {
    for (const Change& c : changes)
      if (static_cast<std::int64_t>(c.offset) <= t) values[c.id] = static_cast<float>(c.value);
    perFrame[t].assign(values, values + 3);
  }
  int begin = 0;
  for (int t = 1; t <= frames; ++t) {
    if (t < frames && perFrame[t] == perFrame[begin]) continue;
    Sample* in[2] = {b.inputs[0] + begin, b.inputs[1] + begin};
    Sample* out[2] = {b.outputs[0] + begin, b.outputs[1] + begin};
    r.run(in, out, t - begin, perFrame[begin][0], perFrame[begin][1], perFrame[begin][2], rate, sizeof(Sample) == 4);
    begin = t;
  }
  if (frames == 0) r.glide.setup(perFrame[0][0], perFrame[0][1], perFrame[0][2], rate);
}

// The same where a change's value is the one to reach at its frame, an
// offset before the block read as its first frame and one past it as its
// last: the values at each frame, the block cut after each frame but the
// first whose values differ from the frame before's, each stretch run with
// the values at its last frame, so that its glide ends on them.
template <typename Sample, typename Change>
void runReachingSplit(Stereo& r, StereoSamples<Sample>& b, int frames, const std::vector<Change>& changes,
                      float (&values)[3], double rate) {
  const std::int64_t last = frames > 0 ? frames - 1 : 0;
  std::vector<std::vector<float>> perFrame(last + 1);
  for (std::int64_t t = 0; t <= last; ++t) {
    for (const Change& c : changes) {
      const std::int64_t at = static_cast<std::int64_t>(c.offset);
      if ((at < 0 ? 0 : at > last ? last : at) == t) values[c.id] = static_cast<float>(c.value);
    }
    perFrame[t].assign(values, values + 3);
  }
  int begin = 0;
  for (int t = 0; t < frames; ++t) {
    if (t < frames - 1 && (t == 0 || perFrame[t] == perFrame[t - 1])) continue;
    Sample* in[2] = {b.inputs[0] + begin, b.inputs[1] + begin};
    Sample* out[2] = {b.outputs[0] + begin, b.outputs[1] + begin};
    r.run(in, out, t + 1 - begin, perFrame[t][0], perFrame[t][1], perFrame[t][2], rate, sizeof(Sample) == 4);
    begin = t + 1;
  }
  if (frames == 0) r.glide.setup(perFrame[0][0], perFrame[0][1], perFrame[0][2], rate);
}

// What a form's host means by a change's value.
enum class Reading { HoldsFromItsFrame, ReachedAtItsFrame };

// Runs blocks (each with its frames, precision and changes) through a
// plug-in form and through the reference r, which starts as the form does
// and reads the changes as given, over the test signal; both precisions'
// outputs must be the same bits.
// process(block, samples) hands one block to the form in StereoSamples<float>
// or StereoSamples<double>, pointed at the block's first frame, and tells
// whether the form took it.
template <typename Block, typename Process>
void expectSplitReferenceBits(Stereo& r, const std::vector<Block>& blocks, double rate, Reading reading,
                              Process process) {
  int total = 0;
  for (const Block& b : blocks) total += static_cast<int>(b.frames);
  const std::vector<double> left = testSignal(total, 1), right = testSignal(total, 2);
  StereoSamples<float> got32(left, right);
  StereoSamples<double> got64(left, right);
  StereoSamples<float> ref32(left, right);
  StereoSamples<double> ref64(left, right);
  float values[3] = {0.5f, 0.5f, 1.0f};
  size_t at = 0;
  const auto run = [&](const Block& block, auto& got, auto& ref) {
    got.pointAt(at);
    ref.pointAt(at);
    ASSERT_TRUE(process(block, got)) << "a block of " << block.frames << " frames refused";
    if (reading == Reading::HoldsFromItsFrame)
      runSplit(r, ref, static_cast<int>(block.frames), block.changes, values, rate);
    else
      runReachingSplit(r, ref, static_cast<int>(block.frames), block.changes, values, rate);
  };
  for (const Block& block : blocks) {
    if (block.doublePrecision)
      run(block, got64, ref64);
    else
      run(block, got32, ref32);
    if (::testing::Test::HasFatalFailure()) return;
    at += block.frames;
  }
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_EQ(0, std::memcmp(ref32.out[ch].data(), got32.out[ch].data(), total * sizeof(float))) << "32-bit ch " << ch;
    EXPECT_EQ(0, std::memcmp(ref64.out[ch].data(), got64.out[ch].data(), total * sizeof(double))) << "64-bit ch " << ch;
  }
}

}  // namespace reference
