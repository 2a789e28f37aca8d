#include "vst3_path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kaltro_bench {

Vst3Path::Vst3Path(const char* binaryPath) {
  std::string error;
  module_ = vst3host::Vst3Module::load(binaryPath, error);
  if (module_) plugin_ = vst3host::Vst3Plugin::create(*module_, error);
  if (!plugin_ || !plugin_->start(kSampleRate, 4096, V3_SAMPLE_32, error)) {
    std::fprintf(stderr, "%s: %s\n", binaryPath, error.c_str());
    std::exit(1);
  }
  for (int ch = 0; ch < 2; ++ch) {
    in_[ch] = benchInput(ch + 1);
    out_[ch].assign(kFrames, 0.0f);
  }
}

void Vst3Path::run32(const Setting& s, int blockSize) {
  // Made before the blocks, as a host keeps its queues; only read in them.
  vst3host::ParameterChanges changes({{0, {{0, s.A}}}, {1, {{0, s.B}}}, {2, {{0, s.C}}}});
  for (int start = 0; start < kFrames; start += blockSize) {
    float* inputs[] = {in_[0].data() + start, in_[1].data() + start};
    float* outputs[] = {out_[0].data() + start, out_[1].data() + start};
    // A refused block would leave nothing timed but the call.
    if (!plugin_->process(inputs, outputs, std::min(blockSize, kFrames - start), changes)) {
      std::fprintf(stderr, "the VST 3 processor refuses a block\n");
      std::exit(1);
    }
  }
}

}  // namespace kaltro_bench
