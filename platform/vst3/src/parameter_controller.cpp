#include "vst3/parameter_controller.h"

#include "vst3/utf16_text.h"

namespace vst3 {
namespace {

// A v3_str_128 holds 128 UTF-16 units.
constexpr int32_t kStringUnits = 128;

EditController& controllerOf(void* self) { return ownerOf<EditController>(self); }

v3_result V3_API initialize(void*, v3_funknown**) { return V3_OK; }
v3_result V3_API terminate(void*) { return V3_OK; }

v3_result V3_API setComponentState(void* self, v3_bstream** stream) {
  return controllerOf(self).setComponentState(stream);
}

// Nothing of its own to keep.
v3_result V3_API setState(void*, v3_bstream**) { return V3_OK; }
v3_result V3_API getState(void*, v3_bstream**) { return V3_OK; }

int32_t V3_API getParameterCount(void* self) { return controllerOf(self).parameterCount(); }
v3_result V3_API getParameterInfo(void* self, int32_t index, v3_param_info* info) {
  return controllerOf(self).parameterInfo(index, info);
}
v3_result V3_API getParameterStringForValue(void* self, v3_param_id id, double normalized, v3_str_128 text) {
  return controllerOf(self).stringForValue(id, normalized, text);
}
v3_result V3_API getParameterValueForString(void* self, v3_param_id id, int16_t* text, double* normalized) {
  return controllerOf(self).valueForString(id, text, normalized);
}

// The plain values are the normalised ones.
double V3_API normalizedToPlain(void*, v3_param_id, double normalized) { return normalized; }
double V3_API plainToNormalized(void*, v3_param_id, double plain) { return plain; }

double V3_API getParameterNormalized(void* self, v3_param_id id) { return controllerOf(self).normalized(id); }
v3_result V3_API setParameterNormalized(void* self, v3_param_id id, double normalized) {
  return controllerOf(self).setNormalized(id, normalized);
}

// Edits come only from the host, so its handler is never called.
v3_result V3_API setComponentHandler(void*, v3_component_handler**) { return V3_OK; }
v3_plugin_view** V3_API createView(void*, const char*) { return nullptr; }

constexpr v3_edit_controller_cpp kVtable = {
    kUnknownEntries,
    {&initialize, &terminate},
    {&setComponentState, &setState, &getState, &getParameterCount, &getParameterInfo, &getParameterStringForValue,
     &getParameterValueForString, &normalizedToPlain, &plainToNormalized, &getParameterNormalized,
     &setParameterNormalized, &setComponentHandler, &createView},
};

}  // namespace

EditController::EditController(const ControllerDescription& description, std::atomic<double>* values,
                               int32_t count) noexcept
    : description(description), values(values), count(count), editController{&kVtable, this} {}

void EditController::setDefaults() {
  for (int32_t i = 0; i < count; ++i) values[i].store(description.parameter(i).defaultValue);
}

Facet* EditController::facetFor(const v3_tuid iid) {
  if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_base_iid) ||
      v3_tuid_match(iid, v3_edit_controller_iid))
    return &editController;
  return nullptr;
}

v3_result EditController::parameterInfo(int32_t index, v3_param_info* info) const {
  if (!info || index < 0 || index >= count) return V3_INVALID_ARG;
  const Parameter p = description.parameter(index);
  info->param_id = static_cast<v3_param_id>(index);
  toUtf16(p.title, info->title, kStringUnits);
  toUtf16(p.title, info->short_title, kStringUnits);
  toUtf16(p.units, info->units, kStringUnits);
  info->step_count = 0;  // continuous
  info->default_normalised_value = p.defaultValue;
  info->unit_id = 0;  // the root unit
  info->flags = V3_PARAM_CAN_AUTOMATE;
  return V3_OK;
}

v3_result EditController::stringForValue(v3_param_id id, double normalized, int16_t* text) const {
  if (!text || !isParameter(id)) return V3_INVALID_ARG;
  char ascii[kStringUnits];
  description.valueText(normalized, ascii, kStringUnits);
  toUtf16(ascii, text, kStringUnits);
  return V3_OK;
}

v3_result EditController::valueForString(v3_param_id id, const int16_t* text, double* normalized) const {
  if (!normalized || !isParameter(id)) return V3_INVALID_ARG;
  char ascii[kStringUnits];
  double value = 0.0;
  if (!fromUtf16Ascii(text, kStringUnits, ascii) || !description.valueOfText(ascii, value)) return V3_FALSE;
  *normalized = value;
  return V3_OK;
}

double EditController::normalized(v3_param_id id) const {
  return isParameter(id) ? values[id].load(std::memory_order_relaxed) : 0.0;
}

// A NaN is refused.
v3_result EditController::setNormalized(v3_param_id id, double normalized) {
  if (!isParameter(id) || normalized != normalized) return V3_INVALID_ARG;
  values[id].store(description.pinned(normalized), std::memory_order_relaxed);
  return V3_OK;
}

v3_result EditController::setComponentState(v3_bstream** stream) {
  return description.readComponentState(stream, values);
}

}  // namespace vst3
