// Kaltro's VST 3 edit controller: the three parameters as the host shows
// and automates them, from the core's table and texts. It has no window,
// and no state of its own: the processor's state tells it the values.
#pragma once

#include "kaltro/params.h"
#include "vst3/parameter_controller.h"

class KaltroController final : public vst3::ParameterController<kaltro::kNumParams> {
 public:
  KaltroController() noexcept;
};
