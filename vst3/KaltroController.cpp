#include "KaltroController.h"

#include <cstdio>

#include "KaltroState.h"
#include "kaltro/float_environment.h"
#include "kaltro/parameter_text.h"
#include "kaltro/unit_pin.h"

namespace {

vst3::Parameter parameter(int32_t index) {
  const kaltro::ParamInfo& p = kaltro::kParamTable[index];
  return {p.name, p.label, p.defaultValue};
}

// The processor runs on the value as a float, so that is what is shown.
void valueText(double normalized, char* text, int32_t capacity) {
  kaltro::ParameterText display;
  kaltro::displayText(static_cast<float>(normalized), display);
  std::snprintf(text, static_cast<size_t>(capacity), "%s", display);
}

// The values the processor's state holds, as it restores them. They are
// widened to doubles in the defined environment: under the host's
// denormals-are-zero the conversion would give 0 for a subnormal.
v3_result readComponentState(v3_bstream** stream, std::atomic<double>* values) {
  unsigned char chunk[kaltro::kStateChunkSize];
  const v3_result read = readState(stream, chunk);
  if (read != V3_OK) return read;
  float restored[kaltro::kNumParams];
  kaltro::readStateChunk(chunk, restored);
  const kaltro::ScopedFloatEnvironment exact(kaltro::Subnormals::Kept);
  for (int i = 0; i < kaltro::kNumParams; ++i) values[i].store(restored[i], std::memory_order_relaxed);
  return V3_OK;
}

// A value the host sets is pinned into [0, 1] by the core's one pin.
constexpr vst3::ControllerDescription kDescription = {&parameter, &valueText, &kaltro::valueOfText,
                                                      &kaltro::pinnedToUnit<double>, &readComponentState};

}  // namespace

KaltroController::KaltroController() noexcept : ParameterController(kDescription) {}
