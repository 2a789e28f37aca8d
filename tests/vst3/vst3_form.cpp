/*
 * Drives the processor and the controller through their VST 3 interfaces and turns the answers
 * into bools and optionals for the shared suite. Values set between blocks wait in pending_ until
 * the next process call, which sends them to the processor as parameter changes. They do not reach
 * the controller, whose values change here only through restoreState. A refusal of a block or a
 * rate must be V3_INVALID_ARG; another error code is also recorded as a test failure.
 */
#include "vst3_form.h"

#include <gtest/gtest.h>

#include <cstring>

#include "vst3host/memory_stream.h"
#include "vst3host/parameter_changes.h"

namespace stereo_forms {
namespace {

// Reads up to the terminating zero and narrows each UTF-16 unit to a char, so only ASCII text
// comes through unchanged.
std::string ascii(const int16_t* text) {
  std::string s;
  for (; *text; ++text) s += static_cast<char>(*text);
  return s;
}

// The changes as a host's queues: one per id, its points in the order given.
std::vector<vst3host::QueueSpec> queuesOf(const std::vector<Change>& changes) {
  // Changes to id 0 at frame 0, id 1 at frame 5 and id 0 at frame 9 give two queues: id 0 with two
  // points, then id 1 with one.
  std::vector<vst3host::QueueSpec> queues;
  for (const Change& c : changes) {
    // Looked up afresh for each change, because emplace_back may move the queues and leave an
    // older pointer dangling.
    vst3host::QueueSpec* q = nullptr;
    for (vst3host::QueueSpec& s : queues)
      if (s.id == static_cast<v3_param_id>(c.id)) q = &s;
    if (!q) q = &queues.emplace_back(vst3host::QueueSpec{static_cast<v3_param_id>(c.id), {}});
    q->points.push_back({c.offset, c.value});
  }
  return queues;
}

}  // namespace

Vst3Form::Vst3Form(std::optional<double> rate)
    : processor_(vst3test::createProcessor()), controller_(vst3test::createController()) {
  // setRate dereferences the processor, so it is called only when both objects were made.
  if (made() && rate) {
    EXPECT_EQ(std::optional<bool>(true), setRate(*rate));
  }
}

template <typename Sample>
bool Vst3Form::process(Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within) {
  std::vector<Change> changes = std::move(pending_);
  // A moved-from vector has no promised content; clearing it keeps these values from being sent
  // again. They are used up even if the block is refused.
  pending_.clear();
  // The pending values, at offset 0, go in ahead of the block's own changes, so within one id's
  // queue they come first.
  changes.insert(changes.end(), within.begin(), within.end());
  vst3host::ParameterChanges queues(queuesOf(changes));
  v3_audio_bus_buffers inBus{}, outBus{};
  inBus.num_channels = outBus.num_channels = 2;
  if constexpr (sizeof(Sample) == 4) {
    inBus.channel_buffers_32 = const_cast<float**>(in);
    outBus.channel_buffers_32 = const_cast<float**>(out);
  } else {
    inBus.channel_buffers_64 = const_cast<double**>(in);
    outBus.channel_buffers_64 = const_cast<double**>(out);
  }
  v3_process_data data{};
  data.symbolic_sample_size = sizeof(Sample) == 4 ? V3_SAMPLE_32 : V3_SAMPLE_64;
  data.nframes = frames;
  // A null in or out becomes zero buses and a null bus pointer, which is how a block with missing
  // buffers is presented.
  data.num_input_buses = in ? 1 : 0;
  data.num_output_buses = out ? 1 : 0;
  data.inputs = in ? &inBus : nullptr;
  data.outputs = out ? &outBus : nullptr;
  data.input_params = queues.pointer();
  const v3_result answer = processor_->audio->proc.process(processor_->audio.object, &data);
  if (answer == V3_OK) return true;
  EXPECT_EQ(V3_INVALID_ARG, answer) << "the refusal";
  return false;
}
// The template is defined in this file, so the two sample types other files use must be
// instantiated here.
template bool Vst3Form::process(float* const*, float* const*, int, const std::vector<Change>&);
template bool Vst3Form::process(double* const*, double* const*, int, const std::vector<Change>&);

std::optional<bool> Vst3Form::setRate(double rate) {
  // Announces blocks of up to 4096 frames, so once a rate is set, process should not be given
  // more.
  v3_process_setup setup{V3_REALTIME, V3_SAMPLE_32, 4096, rate};
  const v3_result answer = processor_->audio->proc.setup_processing(processor_->audio.object, &setup);
  if (answer == V3_OK) return true;
  EXPECT_EQ(V3_INVALID_ARG, answer) << "the refusal";
  return false;
}

// The way is ignored because kWaysToStartAgain lists only one.
void Vst3Form::startAgain(size_t) {
  EXPECT_EQ(V3_OK, processor_->component->comp.set_active(processor_->component.object, 0));
  EXPECT_EQ(V3_OK, processor_->component->comp.set_active(processor_->component.object, 1));
}

std::optional<std::vector<unsigned char>> Vst3Form::saveState() {
  vst3host::MemoryStream stream;
  if (processor_->component->comp.get_state(processor_->component.object, stream.pointer()) != V3_OK)
    return std::nullopt;
  return stream.bytes;
}

std::optional<bool> Vst3Form::restoreState(const std::vector<unsigned char>& bytes) {
  // One stream for each, so that both read the state from its first byte.
  vst3host::MemoryStream toProcessor(bytes), toController(bytes);
  const bool processor =
      processor_->component->comp.set_state(processor_->component.object, toProcessor.pointer()) == V3_OK;
  const bool controller =
      (*controller_)->ctrl.set_component_state(controller_->object, toController.pointer()) == V3_OK;
  EXPECT_EQ(processor, controller) << "the processor and the controller answer a state alike";
  return processor && controller;
}

double Vst3Form::value(int id) { return (*controller_)->ctrl.get_parameter_normalised(controller_->object, id); }

std::optional<ParameterDescription> Vst3Form::parameter(int index) {
  v3_param_info info{};
  if ((*controller_)->ctrl.get_parameter_info(controller_->object, index, &info) != V3_OK) return std::nullopt;
  return ParameterDescription{ascii(info.title), info.default_normalised_value};
}

std::optional<std::string> Vst3Form::text(int id, double value) {
  v3_str_128 text;
  if ((*controller_)->ctrl.get_parameter_string_for_value(controller_->object, id, value, text) != V3_OK)
    return std::nullopt;
  return ascii(text);
}

std::optional<double> Vst3Form::valueOfText(int id, const char* text) {
  std::vector<int16_t> utf16(text, text + std::strlen(text));
  utf16.push_back(0);
  // Outside the normalized range, so an accepted text that left the value unwritten would show.
  double value = -1.0;
  if ((*controller_)->ctrl.get_parameter_value_for_string(controller_->object, id, utf16.data(), &value) != V3_OK)
    return std::nullopt;
  return value;
}

}  // namespace stereo_forms
