/*
 * Drives one plug-in instance through CLAP's C interfaces and turns its answers into the bools and
 * optionals the shared tests compare. Values given to set wait in pending_ until process sends
 * them, so value and saveState don't show them before that. Calls go through plugin_ unchecked, so
 * made() must hold first.
 */
#include "clap_form.h"

#include <gtest/gtest.h>


namespace stereo_forms {

ClapForm::ClapForm(std::optional<double> rate) : plugin_(claptest::createPlugin()) {
  if (made() && rate) {
    EXPECT_EQ(std::optional<bool>(true), setRate(*rate));
  }
}

template <typename Sample>
bool ClapForm::process(Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within) {
  claptest::EventList events;
  // Pending values precede those of within, so with 0.2 pending and 0.7 at offset 0 for the same
  // id, the list ends on 0.7.
  for (const Change& c : pending_) events.value(0, static_cast<clap_id>(c.id), c.value);
  // Cleared before the plug-in answers, so a refused block uses the values up too.
  pending_.clear();
  for (const Change& c : within)
    events.value(static_cast<uint32_t>(c.offset), static_cast<clap_id>(c.id), c.value);
  clap_audio_buffer inPort{}, outPort{};
  inPort.channel_count = outPort.channel_count = 2;
  // The pointer for the other sample size stays null.
  if constexpr (sizeof(Sample) == 4) {
    inPort.data32 = const_cast<float**>(in);
    outPort.data32 = const_cast<float**>(out);
  } else {
    inPort.data64 = const_cast<double**>(in);
    outPort.data64 = const_cast<double**>(out);
  }
  clap_process process{};
  process.frames_count = static_cast<uint32_t>(frames);
  // A null side is offered as zero ports, which lets a test leave buffers out.
  process.audio_inputs = in ? &inPort : nullptr;
  process.audio_outputs = out ? &outPort : nullptr;
  process.audio_inputs_count = in ? 1 : 0;
  process.audio_outputs_count = out ? 1 : 0;
  process.in_events = events.in();
  const clap_process_status status = plugin_->plugin->process(plugin_->plugin, &process);
  if (status == CLAP_PROCESS_CONTINUE) return true;
  // Any status but these two fails the test and still counts as a refusal.
  EXPECT_EQ(CLAP_PROCESS_ERROR, status) << "the refusal";
  return false;
}
template bool ClapForm::process(float* const*, float* const*, int, const std::vector<Change>&);
template bool ClapForm::process(double* const*, double* const*, int, const std::vector<Change>&);

std::optional<bool> ClapForm::setRate(double rate) {
  if (active_) plugin_->plugin->deactivate(plugin_->plugin);
  active_ = plugin_->plugin->activate(plugin_->plugin, rate, 1, 4096);
  // A refused rate leaves the plug-in inactive and rate_ at the last accepted one, which
  // startAgain then uses.
  if (active_) rate_ = rate;
  return active_;
}

// way indexes kWaysToStartAgain; reset keeps the activation.
void ClapForm::startAgain(size_t way) {
  if (way == 1) {
    plugin_->plugin->reset(plugin_->plugin);
    return;
  }
  EXPECT_EQ(std::optional<bool>(true), setRate(rate_));
}

std::optional<std::vector<unsigned char>> ClapForm::saveState() {
  claptest::OutStream out;
  if (!plugin_->state->save(plugin_->plugin, &out.stream)) return std::nullopt;
  return out.bytes;
}

std::optional<bool> ClapForm::restoreState(const std::vector<unsigned char>& bytes) {
  claptest::InStream in{bytes};
  return plugin_->state->load(plugin_->plugin, &in.stream);
}

double ClapForm::value(int id) {
  // Outside [0, 1], so a failed read can't pass for a parameter value.
  double value = -1.0;
  EXPECT_TRUE(plugin_->params->get_value(plugin_->plugin, static_cast<clap_id>(id), &value)) << id;
  return value;
}

std::optional<ParameterDescription> ClapForm::parameter(int index) {
  clap_param_info info{};
  // An index of -1 becomes 4294967295.
  if (!plugin_->params->get_info(plugin_->plugin, static_cast<uint32_t>(index), &info)) return std::nullopt;
  return ParameterDescription{info.name, info.default_value};
}

std::optional<std::string> ClapForm::text(int id, double value) {
  char text[CLAP_NAME_SIZE];
  if (!plugin_->params->value_to_text(plugin_->plugin, static_cast<clap_id>(id), value, text, sizeof text))
    return std::nullopt;
  return std::string(text);
}

std::optional<double> ClapForm::valueOfText(int id, const char* text) {
  double value = -1.0;
  if (!plugin_->params->text_to_value(plugin_->plugin, static_cast<clap_id>(id), text, &value)) return std::nullopt;
  return value;
}

}  // namespace stereo_forms
