// The three parameters, their values and texts, and the events a host
// sends while not processing.
#include <cstdio>

#include "KaltroClap.h"
#include "kaltro/parameter_text.h"

namespace {

uint32_t paramCount(const clap_plugin*) { return kaltro::kNumParams; }

bool paramInfo(const clap_plugin*, uint32_t index, clap_param_info* info) {
  if (index >= static_cast<uint32_t>(kaltro::kNumParams) || !info) return false;
  const kaltro::ParamInfo& p = kaltro::kParamTable[index];
  // The id is the table index, so the functions below bound an id by kNumParams, and pointsOf
  // numbers its cursors the same way.
  info->id = index;
  info->flags = CLAP_PARAM_IS_AUTOMATABLE;
  info->cookie = nullptr;
  std::snprintf(info->name, sizeof info->name, "%s", p.name);
  // An empty module path leaves the parameter at the top level, in no group.
  info->module[0] = '\0';
  info->min_value = p.minValue;
  info->max_value = p.maxValue;
  info->default_value = p.defaultValue;
  return true;
}

bool paramValue(const clap_plugin* plugin, clap_id id, double* value) {
  // clap_id is unsigned, so this one comparison bounds the id before it is cast to int.
  if (id >= static_cast<clap_id>(kaltro::kNumParams) || !value) return false;
  *value = effectOf(plugin).value(static_cast<int>(id));
  return true;
}

bool valueToText(const clap_plugin*, clap_id id, double value, char* display, uint32_t size) {
  if (id >= static_cast<clap_id>(kaltro::kNumParams) || !display || size == 0) return false;
  kaltro::ParameterText text;
  kaltro::displayText(static_cast<float>(value), text);
  // A text longer than the host's buffer is cut and still ends in a null; size 0 is refused above
  // because it leaves no room for that null.
  std::snprintf(display, size, "%s", text);
  return true;
}

bool textToValue(const clap_plugin*, clap_id id, const char* display, double* value) {
  if (id >= static_cast<clap_id>(kaltro::kNumParams) || !value) return false;
  return kaltro::valueOfText(display, *value);
}

// Outside processing, each parameter takes its last value in the list.
void flush(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events*) {
  // The 0 passed below is the frame count, so event times play no part: 0.2 at time 5 followed in
  // the list by 0.7 at time 3 leaves 0.7.
  ParameterEvents events(in);
  effectOf(plugin).takeValues<kEventValue>(events.points, 0);
}

}  // namespace

const clap_plugin_params kKaltroParams = {paramCount, paramInfo, paramValue, valueToText, textToValue, flush};
