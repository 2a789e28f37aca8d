// Kaltro's VST 3 edit controller: the three parameters as the host shows
// and automates them. It has no window, and no state of its own: the
// processor's state tells it the values.
#pragma once

#include <travesty/edit_controller.h>

#include <atomic>

#include "kaltro/params.h"
#include "vst3/unknown.h"

class KaltroController final : public vst3::Unknown {
 public:
  KaltroController() noexcept;

  // [host main thread]
  v3_result setComponentState(v3_bstream** stream);
  v3_result parameterInfo(int32_t index, v3_param_info* info) const;
  v3_result stringForValue(v3_param_id id, double normalized, int16_t* text) const;
  v3_result valueForString(v3_param_id id, const int16_t* text, double* normalized) const;
  double parameterNormalized(v3_param_id id) const;
  v3_result setParameterNormalized(v3_param_id id, double normalized);

 private:
  vst3::Facet* facetFor(const v3_tuid iid) override;

  vst3::Facet editController;
  // The host's threads (its main and its editing ones) may meet here.
  std::atomic<double> values[kaltro::kNumParams];
};
