// The built CLAP module, driven over the benchmark input in 32-bit float as
// a host drives it: each block comes with the three values as parameter
// value events at its first frame.
#pragma once

#include <memory>
#include <vector>

#include "bench_input.h"
#include "claphost/clap_module.h"
#include "claphost/clap_plugin.h"

namespace kaltro_bench {

class ClapPath {
 public:
  explicit ClapPath(const char* modulePath);

  // Processes the whole input once in blocks of blockSize at setting s.
  void run32(const Setting& s, int blockSize);

 private:
  std::unique_ptr<claphost::ClapModule> module_;
  std::unique_ptr<claphost::ClapPlugin> plugin_;
  claphost::EventList events_;
  std::vector<float> in_[2], out_[2];
};

}  // namespace kaltro_bench
