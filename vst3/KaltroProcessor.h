// Kaltro's VST 3 processor: the stereo processor of our VST 3 layer,
// holding the core's effect, as the VST 2 form's sound.
#pragma once

#include "kaltro/stereo_effect.h"
#include "vst3/stereo_processor.h"

class KaltroProcessor final : public vst3::StereoProcessor {
 public:
  KaltroProcessor() noexcept;

  // [host main thread]
  v3_result setActive(bool active) override;
  v3_result setState(v3_bstream** stream) override;
  v3_result getState(v3_bstream** stream) const override;
  bool takesSampleSize(int32_t size) const override;
  v3_result setupProcessing(const v3_process_setup& setup) override;
  uint32_t tailSamples() const override;

  // [audio thread]
  v3_result process(v3_process_data* data) override;

 private:
  template <typename Sample>
  v3_result processBlock(v3_process_data& data);

  kaltro::StereoEffect effect;
};
