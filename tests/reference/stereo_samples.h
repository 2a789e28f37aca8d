// Stereo sample buffers for the tests that run a plug-in form beside the
// plain reference.
#pragma once

#include <cstddef>
#include <vector>

namespace reference {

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
    pointAt(0);
  }
  void pointAt(size_t at) {
    for (int ch = 0; ch < 2; ++ch) inputs[ch] = in[ch].data() + at, outputs[ch] = out[ch].data() + at;
  }
};

}  // namespace reference
