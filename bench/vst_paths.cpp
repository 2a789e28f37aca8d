/*
 * Loads a plug-in binary and drives its 32-bit and 64-bit processing over one stereo input. The
 * constructor loads, starts and fills the buffers; each run then sets the parameters once and
 * walks the input block by block. Both sample sizes share one effect, so its state carries over
 * from run to run.
 */
#include "vst_paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kaltro_bench {

VstPaths::VstPaths(const char* pluginPath) {
  std::string error;
  module_ = vsthost::PluginModule::load(pluginPath, error);
  // A failed load leaves effect_ null as well, so the one check below covers both steps.
  if (module_) effect_ = vsthost::HostedEffect::create(*module_, error);
  if (!effect_) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  effect_->start(static_cast<float>(kSampleRate), 4096);
  for (int ch = 0; ch < 2; ++ch) {
    in32_[ch] = benchInput(ch + 1);
    out32_[ch].assign(kFrames, 0.0f);
    // Widened from the 32-bit input, so that both paths process the same samples.
    in64_[ch].assign(in32_[ch].begin(), in32_[ch].end());
    out64_[ch].assign(kFrames, 0.0);
  }
}

void VstPaths::set(const Setting& s) {
  effect_->setParameter(0, s.A);
  effect_->setParameter(1, s.B);
  effect_->setParameter(2, s.C);
}

namespace {

// Straight through the record, as a host calls: the test host's own
// bookkeeping around each call is not the plug-in's cost.
void process(AEffect& effect, float** inputs, float** outputs, int32_t frames) {
  effect.processReplacing(&effect, inputs, outputs, frames);
}

void process(AEffect& effect, double** inputs, double** outputs, int32_t frames) {
  effect.processDoubleReplacing(&effect, inputs, outputs, frames);
}

}  // namespace

// Defined here rather than in the header, since run32 and run64 below are what instantiate it; the
// sample type picks the process overload.
template <typename Sample>
void VstPaths::run(const Setting& s, int blockSize, std::vector<Sample> (&in)[2], std::vector<Sample> (&out)[2]) {
  set(s);
  for (int start = 0; start < kFrames; start += blockSize) {
    // The last block is cut to the frames left, which keeps the pointers inside the buffers.
    const int n = std::min(blockSize, kFrames - start);
    Sample* inputs[] = {in[0].data() + start, in[1].data() + start};
    Sample* outputs[] = {out[0].data() + start, out[1].data() + start};
    process(*effect_->raw(), inputs, outputs, n);
  }
}

void VstPaths::run32(const Setting& s, int blockSize) { run(s, blockSize, in32_, out32_); }

void VstPaths::run64(const Setting& s, int blockSize) { run(s, blockSize, in64_, out64_); }

}  // namespace kaltro_bench
