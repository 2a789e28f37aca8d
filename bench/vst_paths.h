// The built VST 2 plug-in, driven over the benchmark input.
#pragma once

#include <memory>
#include <vector>

#include "bench_input.h"
#include "vsthost/hosted_effect.h"

namespace kaltro_bench {

class VstPaths {
 public:
  explicit VstPaths(const char* pluginPath);

  // Processes the whole input once in blocks of blockSize, in 32-bit float
  // or 64-bit double, at setting s.
  void run32(const Setting& s, int blockSize);
  void run64(const Setting& s, int blockSize);
  float lastOutput() const { return out32_[0].back(); }

 private:
  void set(const Setting& s);
  template <typename Sample>
  void run(const Setting& s, int blockSize, std::vector<Sample> (&in)[2], std::vector<Sample> (&out)[2]);

  std::unique_ptr<vsthost::PluginModule> module_;
  std::unique_ptr<vsthost::HostedEffect> effect_;
  std::vector<float> in32_[2], out32_[2];
  std::vector<double> in64_[2], out64_[2];
};

}  // namespace kaltro_bench
