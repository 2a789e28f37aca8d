#include "cli/render.h"

#include <algorithm>
#include <string>

namespace render {

float rampValue(const RampedParam& ramp, int64_t lastFrame, int64_t totalFrames) {
  if (lastFrame >= totalFrames - 1) return ramp.to;
  const double t = static_cast<double>(lastFrame) / static_cast<double>(totalFrames - 1);
  return static_cast<float>(ramp.from + (static_cast<double>(ramp.to) - ramp.from) * t);
}

namespace {

// One channel buffer per plug-in input and output, at least two of each, and
// the interleaved file frames; all made before the first block.
template <typename Sample>
class Buffers {
 public:
  Buffers(int blockSize, int fileChannels, int pluginInputs, int pluginOutputs)
      : block_(static_cast<size_t>(blockSize)),
        fileChannels_(fileChannels),
        interleaved_(block_ * static_cast<size_t>(fileChannels)),
        inputs_(static_cast<size_t>(std::max(pluginInputs, 2)), std::vector<Sample>(block_)),
        outputs_(static_cast<size_t>(std::max(pluginOutputs, 2)), std::vector<Sample>(block_)) {
    for (auto& channel : inputs_) inputPointers_.push_back(channel.data());
    for (auto& channel : outputs_) outputPointers_.push_back(channel.data());
  }

  Sample* interleaved() { return interleaved_.data(); }
  Sample** inputs() { return inputPointers_.data(); }
  Sample** outputs() { return outputPointers_.data(); }

  // Silence in, and nothing left over out.
  void silence() {
    for (auto& channel : inputs_) std::fill(channel.begin(), channel.end(), Sample(0));
    for (auto& channel : outputs_) std::fill(channel.begin(), channel.end(), Sample(0));
  }

  // File frames to plug-in inputs: a mono file on the first two, every
  // other input silent.
  void spread(size_t frames) {
    for (size_t c = 0; c < inputs_.size(); ++c) {
      Sample* in = inputs_[c].data();
      if (static_cast<int>(c) < fileChannels_) {
        for (size_t i = 0; i < frames; ++i) in[i] = interleaved_[i * fileChannels_ + c];
      } else if (c == 1 && fileChannels_ == 1) {
        std::copy(inputs_[0].begin(), inputs_[0].begin() + frames, in);
      } else {
        std::fill(in, in + frames, Sample(0));
      }
    }
    // Outputs a plug-in leaves alone come out silent, not stale.
    for (auto& channel : outputs_) std::fill(channel.begin(), channel.begin() + frames, Sample(0));
  }

  // Plug-in outputs to file frames: output c to file channel c.
  void gather(size_t frames) {
    for (int c = 0; c < fileChannels_; ++c) {
      const Sample* out = outputs_[static_cast<size_t>(c)].data();
      for (size_t i = 0; i < frames; ++i) interleaved_[i * fileChannels_ + c] = out[i];
    }
  }

 private:
  size_t block_;
  int fileChannels_;
  std::vector<Sample> interleaved_;
  std::vector<std::vector<Sample>> inputs_;
  std::vector<std::vector<Sample>> outputs_;
  std::vector<Sample*> inputPointers_;
  std::vector<Sample*> outputPointers_;
};

// A file that cannot be read, told apart from one whose contents cannot be
// decoded.
std::string readFailure(const SoundFile& input, int64_t framesRead) {
  if (input.systemFailed()) return "cannot read " + input.path() + ": " + input.lastError();
  return "cannot decode " + input.path() + " after " + std::to_string(framesRead) + " of its " +
         std::to_string(input.frames()) + " frames: " + input.lastError();
}

std::string processFailure(const RenderPlugin& plugin) {
  const std::string reason = plugin.failure();
  return reason.empty() ? "the plug-in's process call for this precision is missing or failed" : reason;
}

template <typename Sample>
bool renderLoop(const RenderJob& job, std::string& error) {
  Buffers<Sample> buffers(job.blockSize, job.input.channels(), job.plugin.inputs(), job.plugin.outputs());
  const int64_t total = job.input.frames();
  int64_t done = 0;
  job.progress.update(0);
  if (job.settle) {
    // As a host that is already playing has run it: a new instance glides
    // from its initial values to those set over its first block, which
    // then lies before the file's first frame.
    buffers.silence();
    if (!job.plugin.process(buffers.inputs(), buffers.outputs(), job.blockSize)) {
      error = processFailure(job.plugin) + " (in the block of silence before the file)";
      return false;
    }
  }
  while (done < total) {
    const int64_t want = std::min<int64_t>(job.blockSize, total - done);
    const int64_t got = job.input.read(buffers.interleaved(), want);
    if (job.input.hasError()) {
      error = readFailure(job.input, done);
      return false;
    }
    if (got <= 0) {
      error = job.input.path() + " is truncated or damaged: it ends after " + std::to_string(done) + " of the " +
              std::to_string(total) + " frames its header promises";
      return false;
    }
    buffers.spread(static_cast<size_t>(got));
    for (const RampedParam& ramp : job.ramps) {
      job.plugin.setParameter(ramp.number, rampValue(ramp, done + got - 1, total));
    }
    if (!job.plugin.process(buffers.inputs(), buffers.outputs(), static_cast<int32_t>(got))) {
      error = processFailure(job.plugin);
      return false;
    }
    buffers.gather(static_cast<size_t>(got));
    job.levels.take(buffers.interleaved(), static_cast<size_t>(got) * static_cast<size_t>(job.input.channels()));
    if (job.output.write(buffers.interleaved(), got) != got || job.output.hasError()) {
      error = "cannot write " + job.output.path() + ": " + job.output.lastError();
      return false;
    }
    done += got;
    job.progress.update(done);
  }
  return true;
}

}  // namespace

bool renderFile(const RenderJob& job, std::string& error) {
  return job.precision == Precision::Double ? renderLoop<double>(job, error) : renderLoop<float>(job, error);
}

}  // namespace render
