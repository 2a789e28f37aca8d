#include "KaltroController.h"

#include "KaltroState.h"
#include "kaltro/float_environment.h"
#include "kaltro/parameter_text.h"
#include "kaltro/unit_pin.h"
#include "vst3/utf16_text.h"

namespace {

// A v3_str_128 holds 128 UTF-16 units.
constexpr int32_t kStringUnits = 128;

bool isParameter(v3_param_id id) { return id < static_cast<v3_param_id>(kaltro::kNumParams); }

std::atomic<double>* valuesOf(void* self) { return vst3::ownerOf<KaltroController>(self).values; }

v3_result V3_API initialize(void*, v3_funknown**) { return V3_OK; }
v3_result V3_API terminate(void*) { return V3_OK; }

// Shows the values the processor's state holds, as it restores them. They
// are widened to doubles in the defined environment: under the host's
// denormals-are-zero the conversion would give 0 for a subnormal.
v3_result V3_API setComponentState(void* self, v3_bstream** stream) {
  unsigned char chunk[kaltro::kStateChunkSize];
  const v3_result read = readState(stream, chunk);
  if (read != V3_OK) return read;
  float restored[kaltro::kNumParams];
  kaltro::readStateChunk(chunk, restored);
  const kaltro::ScopedFloatEnvironment exact(kaltro::Subnormals::Kept);
  for (int i = 0; i < kaltro::kNumParams; ++i) valuesOf(self)[i].store(restored[i], std::memory_order_relaxed);
  return V3_OK;
}

// Nothing of its own to keep.
v3_result V3_API setState(void*, v3_bstream**) { return V3_OK; }
v3_result V3_API getState(void*, v3_bstream**) { return V3_OK; }

int32_t V3_API getParameterCount(void*) { return kaltro::kNumParams; }

v3_result V3_API getParameterInfo(void*, int32_t index, v3_param_info* info) {
  if (!info || !kaltro::isParamIndex(index)) return V3_INVALID_ARG;
  const kaltro::ParamInfo& p = kaltro::kParamTable[index];
  info->param_id = static_cast<v3_param_id>(index);
  vst3::toUtf16(p.name, info->title, kStringUnits);
  vst3::toUtf16(p.name, info->short_title, kStringUnits);
  vst3::toUtf16(p.label, info->units, kStringUnits);
  info->step_count = 0;  // continuous
  info->default_normalised_value = p.defaultValue;
  info->unit_id = 0;  // the root unit
  info->flags = V3_PARAM_CAN_AUTOMATE;
  return V3_OK;
}

// The processor runs on the value as a float, so that is what is shown.
v3_result V3_API getParameterStringForValue(void*, v3_param_id id, double normalized, v3_str_128 text) {
  if (!text || !isParameter(id)) return V3_INVALID_ARG;
  kaltro::ParameterText display;
  kaltro::displayText(static_cast<float>(normalized), display);
  vst3::toUtf16(display, text, kStringUnits);
  return V3_OK;
}

v3_result V3_API getParameterValueForString(void*, v3_param_id id, int16_t* text, double* normalized) {
  if (!normalized || !isParameter(id)) return V3_INVALID_ARG;
  char ascii[kStringUnits];
  double value = 0.0;
  if (!vst3::fromUtf16Ascii(text, kStringUnits, ascii) || !kaltro::valueOfText(ascii, value)) return V3_FALSE;
  *normalized = value;
  return V3_OK;
}

// The plain values are the normalised ones.
double V3_API normalizedToPlain(void*, v3_param_id, double normalized) { return normalized; }
double V3_API plainToNormalized(void*, v3_param_id, double plain) { return plain; }

double V3_API getParameterNormalized(void* self, v3_param_id id) {
  return isParameter(id) ? valuesOf(self)[id].load(std::memory_order_relaxed) : 0.0;
}

// A NaN is refused; any other value is pinned into [0, 1].
v3_result V3_API setParameterNormalized(void* self, v3_param_id id, double normalized) {
  if (!isParameter(id) || normalized != normalized) return V3_INVALID_ARG;
  valuesOf(self)[id].store(kaltro::pinnedToUnit(normalized), std::memory_order_relaxed);
  return V3_OK;
}

// Edits come only from the host, so its handler is never called.
v3_result V3_API setComponentHandler(void*, v3_component_handler**) { return V3_OK; }
v3_plugin_view** V3_API createView(void*, const char*) { return nullptr; }

constexpr v3_edit_controller_cpp kVtable = {
    vst3::kUnknownEntries,
    {&initialize, &terminate},
    {&setComponentState, &setState, &getState, &getParameterCount, &getParameterInfo, &getParameterStringForValue,
     &getParameterValueForString, &normalizedToPlain, &plainToNormalized, &getParameterNormalized,
     &setParameterNormalized, &setComponentHandler, &createView},
};

}  // namespace

KaltroController::KaltroController() noexcept : editController{&kVtable, this} {
  for (int i = 0; i < kaltro::kNumParams; ++i) values[i].store(kaltro::kParamTable[i].defaultValue);
}

vst3::Facet* KaltroController::facetFor(const v3_tuid iid) {
  if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_base_iid) ||
      v3_tuid_match(iid, v3_edit_controller_iid))
    return &editController;
  return nullptr;
}
