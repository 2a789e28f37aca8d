// Kaltro's VST 3 processor: the component with one stereo input and one
// stereo output bus, holding the core's effect, as the VST 2 form's sound.
#pragma once

#include <travesty/audio_processor.h>
#include <travesty/component.h>

#include "kaltro/stereo_effect.h"
#include "vst3/unknown.h"

class KaltroProcessor final : public vst3::Unknown {
 public:
  KaltroProcessor() noexcept;

  // [host main thread]
  v3_result setActive(bool active);
  v3_result setState(v3_bstream** stream);
  v3_result getState(v3_bstream** stream) const;
  v3_result setupProcessing(const v3_process_setup* setup);

  // [audio thread]
  v3_result process(v3_process_data* data);

 private:
  vst3::Facet* facetFor(const v3_tuid iid) override;
  template <typename Sample>
  v3_result processBlock(v3_process_data& data);

  vst3::Facet component;
  vst3::Facet audioProcessor;
  vst3::Facet contextRequirements;
  kaltro::StereoEffect effect;
};
