// A plug-in form's binary (a VST 3 bundle's or a CLAP module) driven over
// the benchmark input in 32-bit float through kaltro-render's loader for its
// format, as the renderer drives it: the three values reach the plug-in at
// each block's first frame, as VST 3 parameter changes or CLAP value events.
#pragma once

#include <memory>
#include <vector>

#include "bench_input.h"
#include "formats/render_plugin.h"

namespace kaltro_bench {

class FormPath {
 public:
  explicit FormPath(const char* pluginPath);

  // Processes the whole input once in blocks of blockSize at setting s.
  void run32(const Setting& s, int blockSize);

 private:
  std::unique_ptr<render::RenderPlugin> plugin_;
  std::vector<float> in_[2], out_[2];
};

}  // namespace kaltro_bench
