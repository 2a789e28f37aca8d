// What the tests of the plug-in forms whose hosts change parameters inside a
// block share: a test signal, stereo sample buffers, and the plain
// reference's reading of such a block.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "reference_kaltro.h"

namespace reference {

// Noise and a chirp, with stretches of silence.
inline std::vector<double> testSignal(int frames, std::uint32_t seed) {
  std::vector<double> x(frames);
  for (int i = 0; i < frames; ++i) {
    seed = xorshift(seed);
    x[i] = (i / 200) % 3 == 1 ? 0.0 : 0.6 * static_cast<std::int32_t>(seed) * 0x1p-31 + std::sin(0.001 * i * i);
  }
  return x;
}

// Two channels in, two out (filled with -99 so that a sample left unwritten
// shows), and pointers to them from a frame on.
template <typename Sample>
struct StereoSamples {
  std::vector<Sample> in[2], out[2];
  Sample* inputs[2];
  Sample* outputs[2];
  StereoSamples(const std::vector<double>& l, const std::vector<double>& r) {
    in[0].assign(l.begin(), l.end());
    in[1].assign(r.begin(), r.end());
    for (auto& o : out) o.assign(l.size(), Sample(-99));
  }
  void pointAt(size_t at) {
    for (int ch = 0; ch < 2; ++ch) inputs[ch] = in[ch].data() + at, outputs[ch] = out[ch].data() + at;
  }
};

// The reference's reading of a block of frames with changes (each with an
// id, an offset and a value): stretches between frames where a value in
// force changes, each run with the values at its first frame. values holds
// those in force before the block, and after it those after it.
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

}  // namespace reference
