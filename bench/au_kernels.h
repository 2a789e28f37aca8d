// Two Audio Unit kernels, left and right, driven over the benchmark input
// as the unit's render path drives them: one ProcessPair call per slice.
#pragma once

#include <memory>
#include <vector>

#include "bench_input.h"

namespace kaltro_bench {

class AuKernels {
 public:
  AuKernels();
  ~AuKernels();

  void run(const Setting& s, int sliceSize);

 private:
  struct Unit;
  std::unique_ptr<Unit> unit_;
  std::vector<float> in_[2], out_[2];
};

}  // namespace kaltro_bench
