// The plug-in's processing: activation, blocks on every port with their
// input events, and the way back.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "claphost/clap_plugin.h"
#include "plugin_guard/crash_report.h"

namespace claphost {
namespace {

// What the plug-in sends out (parameter changes of its own, meters) is
// taken and dropped: this host shows none of it.
bool CLAP_ABI dropEvent(const clap_output_events*, const clap_event_header*) { return true; }
// The context is null because dropEvent never reads the list it is called with.
const clap_output_events kDroppedEvents = {nullptr, dropEvent};

}  // namespace

// Leaves the plug-in stopped on every failure, since stop() runs before the checks. The port
// buffers are laid out once the plug-in is running, so that processBlock only fills in the first
// ports' pointers.
bool ClapPlugin::start(double sampleRate, uint32_t maxBlock, bool doublePrecision, std::string& error) {
  stop();  // a running plug-in starts again with what is asked now
  // Written as a negated comparison so that a NaN rate is refused too: NaN > 0.0 is false.
  if (!(sampleRate > 0.0 && std::isfinite(sampleRate)) || maxBlock < 1 || maxBlock > static_cast<uint32_t>(INT32_MAX)) {
    error = "no rate above 0 or no block size from 1 to 2^31 - 1 to activate with";
    return false;
  }
  if (doublePrecision && !mainPortsTake64()) {
    error = "the plug-in's main audio ports take no 64-bit samples";
    return false;
  }
  {
    const plugin_guard::PluginCall call(path(), "plugin.activate");
    // Activated for blocks of 1 to maxBlock frames, the same range processBlock accepts.
    active_ = calls_.activate(plugin_, sampleRate, 1, maxBlock);
  }
  if (!active_) {
    error = "the plug-in does not activate";
    return false;
  }
  {
    const plugin_guard::PluginCall call(path(), "plugin.start_processing");
    processing_ = calls_.start_processing(plugin_);
  }
  if (!processing_) {
    error = "the plug-in does not start processing";
    // Here active_ is set and processing_ is not, so this only deactivates.
    stop();
    return false;
  }
  doublePrecision_ = doublePrecision;
  maxBlock_ = maxBlock;
  steadyTime_ = 0;
  scratch_.clear();
  scratch32_.clear();
  scratch64_.clear();
  buffers_.clear();
  // One channel of scratch for each channel of the ports after the first, inputs before outputs.
  // With inputs of 2 and 1 channels and outputs of 2 and 2, that makes 3: one for the second
  // input, then two for the second output. Each is sized in doubles, so it has room for maxBlock
  // samples of either width.
  for (const auto* ports : {&inputs_, &outputs_}) {
    for (size_t i = 1; i < ports->size(); ++i) {
      for (uint32_t c = 0; c < (*ports)[i].channels; ++c) scratch_.emplace_back(maxBlock, 0.0);
    }
  }
  for (auto& channel : scratch_) {
    scratch32_.push_back(reinterpret_cast<float*>(channel.data()));
    scratch64_.push_back(channel.data());
  }
  // Walks the ports in the same order as the scratch was made, so used is the first scratch
  // channel of the port at hand. The pointer lists must be complete before this, as the buffers
  // keep addresses into them.
  size_t used = 0;
  for (const auto* ports : {&inputs_, &outputs_}) {
    for (size_t i = 0; i < ports->size(); ++i) {
      const AudioPort& port = (*ports)[i];
      clap_audio_buffer buffer{};
      buffer.channel_count = port.channels;
      // The first port's channels are the caller's, set for each block.
      if (i != 0) {
        // Chosen port by port: in a 64-bit run, a later port without 64-bit support still gets
        // 32-bit samples.
        if (doublePrecision && (port.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS)) {
          buffer.data64 = scratch64_.data() + used;
        } else {
          buffer.data32 = scratch32_.data() + used;
        }
        used += port.channels;
      }
      buffers_.push_back(buffer);
    }
  }
  return true;
}

// Undoes start in reverse order, as CLAP wants processing stopped before deactivation. Each flag
// is cleared once its step is done, so a second call does nothing.
void ClapPlugin::stop() {
  if (processing_) {
    const plugin_guard::PluginCall call(path(), "plugin.stop_processing");
    calls_.stop_processing(plugin_);
    processing_ = false;
  }
  if (active_) {
    const plugin_guard::PluginCall call(path(), "plugin.deactivate");
    calls_.deactivate(plugin_);
    active_ = false;
  }
}

// Runs one block, with the sample type picking which pointer of the first ports is set. It must
// match the precision given to start.
template <typename Sample>
bool ClapPlugin::processBlock(Sample** inputs, Sample** outputs, uint32_t frames, const EventList& events) {
  if (!processing_ || doublePrecision_ != (sizeof(Sample) == sizeof(double)) || frames < 1 || frames > maxBlock_) {
    return false;
  }
  // Later inputs get silence, and what the last block left in later outputs is cleared. Zeroing
  // this many doubles also covers as many floats, which take half the bytes.
  for (auto& channel : scratch_) std::fill(channel.begin(), channel.begin() + frames, 0.0);
  clap_audio_buffer* in = inputs_.empty() ? nullptr : buffers_.data();
  // buffers_ holds the input ports first, so with 2 inputs the first output is at index 2.
  clap_audio_buffer* out = outputs_.empty() ? nullptr : buffers_.data() + inputs_.size();
  for (auto [buffer, channels] : {std::pair{in, inputs}, std::pair{out, outputs}}) {
    if (!buffer) continue;
    if constexpr (sizeof(Sample) == sizeof(double)) {
      buffer->data64 = channels;
    } else {
      buffer->data32 = channels;
    }
  }
  clap_process process{};
  process.steady_time = steadyTime_;
  process.frames_count = frames;
  process.audio_inputs = in;
  process.audio_outputs = out;
  process.audio_inputs_count = static_cast<uint32_t>(inputs_.size());
  process.audio_outputs_count = static_cast<uint32_t>(outputs_.size());
  process.in_events = events.in();
  process.out_events = &kDroppedEvents;
  // Moves on whatever the plug-in returns: blocks of 512 frames start at 0, 512, 1024.
  steadyTime_ += frames;
  const plugin_guard::PluginCall call(path(), "plugin.process");
  return calls_.process(plugin_, &process) != CLAP_PROCESS_ERROR;
}

bool ClapPlugin::process(float** inputs, float** outputs, uint32_t frames, const EventList& events) {
  return processBlock(inputs, outputs, frames, events);
}

bool ClapPlugin::process(double** inputs, double** outputs, uint32_t frames, const EventList& events) {
  return processBlock(inputs, outputs, frames, events);
}

}  // namespace claphost
