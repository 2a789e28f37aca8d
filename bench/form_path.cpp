#include "form_path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kaltro_bench {

FormPath::FormPath(const char* pluginPath) {
  std::string error;
  plugin_ = render::loadRenderPlugin(pluginPath, 1, error);
  if (!plugin_ || !plugin_->start(kSampleRate, 4096, render::Precision::Single, error)) {
    std::fprintf(stderr, "%s: %s\n", pluginPath, error.c_str());
    std::exit(1);
  }
  for (int ch = 0; ch < 2; ++ch) {
    in_[ch] = benchInput(ch + 1);
    out_[ch].assign(kFrames, 0.0f);
  }
}

void FormPath::run32(const Setting& s, int blockSize) {
  // Set before the blocks, as a host keeps its event lists; only read in them.
  plugin_->setParameter(0, s.A);
  plugin_->setParameter(1, s.B);
  plugin_->setParameter(2, s.C);
  for (int start = 0; start < kFrames; start += blockSize) {
    float* inputs[] = {in_[0].data() + start, in_[1].data() + start};
    float* outputs[] = {out_[0].data() + start, out_[1].data() + start};
    // A refused block would leave nothing timed but the call.
    if (!plugin_->process(inputs, outputs, std::min(blockSize, kFrames - start))) {
      std::fprintf(stderr, "the plug-in refuses a block\n");
      std::exit(1);
    }
  }
}

}  // namespace kaltro_bench
