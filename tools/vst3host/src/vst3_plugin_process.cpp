// The audio module's processing: setup and activation, and blocks with
// their parameter changes.
#include <algorithm>

#include "plugin_guard/crash_report.h"
#include "vst3host/vst3_plugin.h"

namespace vst3host {

// Brings the plug-in up in the order VST 3 expects: processing setup, bus activation, set_active,
// then set_processing. The maximum block and sample size are told while the component is inactive.
// running_ is set only at the end, so after a refused setup or activation stop() has nothing to
// undo and process calls to the plug-in were never prepared here.
bool Vst3Plugin::start(double sampleRate, int32_t maxBlock, int32_t symbolicSampleSize, std::string& error) {
  stop();  // a running plug-in starts again with what is asked now
  v3_process_setup setup{V3_REALTIME, symbolicSampleSize, maxBlock, sampleRate};
  {
    const plugin_guard::PluginCall call(plugin(), "audio_processor.setup_processing");
    if ((*processor_)->proc.setup_processing(processor_, &setup) != V3_OK) {
      error = "the plug-in refuses the processing setup";
      return false;
    }
  }
  // Buses are numbered within their direction, so the first output is bus 0 again. The result of
  // activate_bus is not looked at, and a refused bus does not end the start.
  for (int32_t direction : {V3_INPUT, V3_OUTPUT}) {
    const auto& channels = direction == V3_INPUT ? inputChannels_ : outputChannels_;
    for (size_t bus = 0; bus < channels.size(); ++bus) {
      const plugin_guard::PluginCall call(plugin(), "component.activate_bus");
      (*component_)->comp.activate_bus(component_, V3_AUDIO, direction, static_cast<int32_t>(bus), 1);
    }
  }
  {
    const plugin_guard::PluginCall call(plugin(), "component.set_active");
    if ((*component_)->comp.set_active(component_, 1) != V3_OK) {
      error = "the plug-in does not activate";
      return false;
    }
  }
  {
    // Some plug-ins answer "not implemented" here and process all the same.
    const plugin_guard::PluginCall call(plugin(), "audio_processor.set_processing");
    (*processor_)->proc.set_processing(processor_, 1);
  }
  scratch_.clear();
  scratch32_.clear();
  scratch64_.clear();
  // Only bus 0 of each direction carries the caller's buffers; later buses need memory of their
  // own. With inputs of 2 and 1 channels and outputs of 2 and 2, this makes 1 + 2 = 3 scratch
  // channels, inputs first, the order in which processBlock hands them out.
  for (const auto* channels : {&inputChannels_, &outputChannels_}) {
    for (size_t bus = 1; bus < channels->size(); ++bus) {
      for (int32_t c = 0; c < (*channels)[bus]; ++c) scratch_.emplace_back(static_cast<size_t>(maxBlock), 0.0);
    }
  }
  // The pointers are taken in a second pass, once scratch_ has stopped growing. Room for maxBlock
  // doubles also holds maxBlock floats, so one allocation serves either sample size.
  for (auto& channel : scratch_) {
    scratch32_.push_back(reinterpret_cast<float*>(channel.data()));
    scratch64_.push_back(channel.data());
  }
  sampleSize_ = symbolicSampleSize;
  sampleRate_ = sampleRate;
  running_ = true;
  return true;
}

// Undoes start() in reverse: processing ends before the component is deactivated. Calling it
// again, or before any start, does nothing.
void Vst3Plugin::stop() {
  if (!running_) return;
  {
    const plugin_guard::PluginCall call(plugin(), "audio_processor.set_processing");
    (*processor_)->proc.set_processing(processor_, 0);
  }
  const plugin_guard::PluginCall call(plugin(), "component.set_active");
  (*component_)->comp.set_active(component_, 0);
  running_ = false;
}

// Fills the bus records and the process data for one block and makes the call. Both public sample
// types end here, and any result other than V3_OK becomes false.
template <typename Sample>
bool Vst3Plugin::processBlock(Sample** inputs, Sample** outputs, int32_t frames, ParameterChanges& changes) {
  // Clearing on every block keeps the extra inputs silent and removes what the plug-in wrote to
  // extra outputs last time.
  for (auto& channel : scratch_) {
    if (channel.size() < static_cast<size_t>(frames)) return false;  // over the setup's block size
    std::fill(channel.begin(), channel.end(), 0.0);
  }
  Sample** extra;
  if constexpr (sizeof(Sample) == sizeof(double)) {
    extra = scratch64_.data();
  } else {
    extra = scratch32_.data();
  }
  // buses_ holds the inputs, then the outputs, and used counts the scratch channels already given
  // out. With inputs of 2 and 1 channels and outputs of 2 and 2, input bus 1 gets scratch channel
  // 0, output bus 0 the caller's array, and output bus 1 scratch channels 1 and 2.
  size_t used = 0;
  for (size_t bus = 0; bus < buses_.size(); ++bus) {
    const bool input = bus < inputChannels_.size();
    const size_t index = input ? bus : bus - inputChannels_.size();
    buses_[bus].num_channels = (input ? inputChannels_ : outputChannels_)[index];
    Sample** given = input ? inputs : outputs;
    if (index != 0) {
      given = extra + used;
      used += static_cast<size_t>(buses_[bus].num_channels);
    }
    if constexpr (sizeof(Sample) == sizeof(double)) {
      buses_[bus].channel_buffers_64 = given;
    } else {
      buses_[bus].channel_buffers_32 = given;
    }
  }
  // Emptied first, so that after the call it holds only the changes from this block.
  outputChanges_.queues.clear();
  // Everything but the sample rate stays zero, so no flag claims a valid tempo or position.
  v3_process_context context{};
  context.sample_rate = sampleRate_;
  v3_process_data data{};
  data.process_mode = V3_REALTIME;
  data.symbolic_sample_size = sampleSize_;
  data.nframes = frames;
  data.num_input_buses = static_cast<int32_t>(inputChannels_.size());
  data.num_output_buses = static_cast<int32_t>(outputChannels_.size());
  // A direction without buses is passed as null; otherwise the outputs start right after the last
  // input in the same array.
  data.inputs = inputChannels_.empty() ? nullptr : buses_.data();
  data.outputs = outputChannels_.empty() ? nullptr : buses_.data() + inputChannels_.size();
  data.input_params = changes.pointer();
  data.output_params = outputChanges_.pointer();
  data.ctx = &context;
  const plugin_guard::PluginCall call(plugin(), "audio_processor.process");
  return (*processor_)->proc.process(processor_, &data) == V3_OK;
}

// The queues are built for this one call and live on the stack until it returns.
bool Vst3Plugin::process(float** inputs, float** outputs, int32_t frames, const std::vector<QueueSpec>& changes) {
  ParameterChanges made(changes);
  return process(inputs, outputs, frames, made);
}

bool Vst3Plugin::process(double** inputs, double** outputs, int32_t frames, const std::vector<QueueSpec>& changes) {
  ParameterChanges made(changes);
  return process(inputs, outputs, frames, made);
}

// The sample type must match the size given to start(), because that size is what the plug-in is
// told in each block. A mismatch returns false without calling it.
bool Vst3Plugin::process(float** inputs, float** outputs, int32_t frames, ParameterChanges& changes) {
  return sampleSize_ == V3_SAMPLE_32 && processBlock(inputs, outputs, frames, changes);
}

bool Vst3Plugin::process(double** inputs, double** outputs, int32_t frames, ParameterChanges& changes) {
  return sampleSize_ == V3_SAMPLE_64 && processBlock(inputs, outputs, frames, changes);
}

}  // namespace vst3host
