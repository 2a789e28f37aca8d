// The built Audio Unit bundle driven over the benchmark input as a host
// renders it: opened through its registered entry by our AU host library,
// in stereo, each slice pulled from an input callback and rendered into the
// host's buffers. The unit runs its two channels' kernels as one pair per
// slice.
#pragma once

#include <memory>

#include "bench_input.h"

namespace kaltro_bench {

class AuPath {
 public:
  explicit AuPath(const char* bundlePath);
  ~AuPath();

  // Renders the whole input once in slices of sliceSize at setting s.
  void run(const Setting& s, int sliceSize);

 private:
  struct Host;
  std::unique_ptr<Host> host_;
};

}  // namespace kaltro_bench
