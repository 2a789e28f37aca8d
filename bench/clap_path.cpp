#include "clap_path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kaltro_bench {

ClapPath::ClapPath(const char* modulePath) {
  std::string error;
  module_ = claphost::ClapModule::load(modulePath, error);
  if (module_) plugin_ = claphost::ClapPlugin::create(*module_, error);
  if (!plugin_ || !plugin_->start(kSampleRate, 4096, false, error)) {
    std::fprintf(stderr, "%s: %s\n", modulePath, error.c_str());
    std::exit(1);
  }
  for (int ch = 0; ch < 2; ++ch) {
    in_[ch] = benchInput(ch + 1);
    out_[ch].assign(kFrames, 0.0f);
  }
}

void ClapPath::run32(const Setting& s, int blockSize) {
  // Made before the blocks, as a host keeps its event list; only read in them.
  events_.clear();
  events_.value(0, 0, s.A);
  events_.value(0, 1, s.B);
  events_.value(0, 2, s.C);
  for (int start = 0; start < kFrames; start += blockSize) {
    float* inputs[] = {in_[0].data() + start, in_[1].data() + start};
    float* outputs[] = {out_[0].data() + start, out_[1].data() + start};
    const auto frames = static_cast<uint32_t>(std::min(blockSize, kFrames - start));
    // A refused block would leave nothing timed but the call.
    if (!plugin_->process(inputs, outputs, frames, events_)) {
      std::fprintf(stderr, "the CLAP plug-in refuses a block\n");
      std::exit(1);
    }
  }
}

}  // namespace kaltro_bench
