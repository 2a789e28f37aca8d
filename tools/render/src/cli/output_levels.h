// What a render wrote, for its summary: the peak of the plug-in's output
// and how many samples passed full scale, clipped there in an output that
// holds fixed-point samples rather than wrapped round by the conversion.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace render {

class OutputLevels {
 public:
  explicit OutputLevels(bool clips) : clips_(clips) {}

  // [render loop] Notes count interleaved samples on their way to the file,
  // and where the output clips, pins each into [-1, 1] (a NaN, which no
  // fixed-point sample holds, to 0), counting those it changed.
  template <typename Sample>
  void take(Sample* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const double magnitude = std::fabs(static_cast<double>(samples[i]));
      if (magnitude > peak_) peak_ = magnitude;
      if (!clips_ || magnitude <= 1.0) continue;
      samples[i] = std::isnan(magnitude) ? Sample(0) : std::copysign(Sample(1), samples[i]);
      ++clipped_;
    }
  }

  bool clips() const { return clips_; }
  // The largest magnitude before clipping, 1 at full scale; NaNs aside.
  double peak() const { return peak_; }
  int64_t clipped() const { return clipped_; }

 private:
  bool clips_;
  double peak_ = 0.0;
  int64_t clipped_ = 0;
};

}  // namespace render
