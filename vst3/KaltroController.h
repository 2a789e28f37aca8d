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

  // The host's normalised values, as it set them or the processor's state
  // gave them. The host's threads (its main and its editing ones) may meet
  // here.
  std::atomic<double> values[kaltro::kNumParams];

 private:
  vst3::Facet* facetFor(const v3_tuid iid) override;

  vst3::Facet editController;
};
