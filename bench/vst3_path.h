// The built VST 3 bundle's binary, driven over the benchmark input in 32-bit
// float as a host drives it: each block comes with the three values as
// parameter changes at its first frame.
#pragma once

#include <memory>
#include <vector>

#include "bench_input.h"
#include "vst3host/vst3_module.h"
#include "vst3host/vst3_plugin.h"

namespace kaltro_bench {

class Vst3Path {
 public:
  explicit Vst3Path(const char* binaryPath);

  // Processes the whole input once in blocks of blockSize at setting s.
  void run32(const Setting& s, int blockSize);

 private:
  std::unique_ptr<vst3host::Vst3Module> module_;
  std::unique_ptr<vst3host::Vst3Plugin> plugin_;
  std::vector<float> in_[2], out_[2];
};

}  // namespace kaltro_bench
