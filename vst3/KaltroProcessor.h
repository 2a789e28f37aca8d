// Kaltro's VST 3 processor: the component with one stereo input and one
// stereo output bus, and its audio processing on the core's stereo loop,
// as the VST 2 form's sound.
#pragma once

#include <travesty/audio_processor.h>
#include <travesty/component.h>

#include <atomic>

#include "kaltro/params.h"
#include "kaltro/stereo_path.h"
#include "vst3/unknown.h"

class KaltroProcessor final : public vst3::Unknown {
 public:
  // Seeds both dither states (left, then right) and zeroes the filter, as
  // the VST 2 effect's construction does.
  KaltroProcessor();

  // [host main thread]
  v3_result controllerClassId(v3_tuid classId) const;
  int32_t busCount(int32_t mediaType, int32_t direction) const;
  v3_result busInfo(int32_t mediaType, int32_t direction, int32_t index, v3_bus_info* info) const;
  v3_result activateBus(int32_t mediaType, int32_t direction, int32_t index) const;
  v3_result setActive(bool active);
  v3_result setState(v3_bstream** stream);
  v3_result getState(v3_bstream** stream) const;
  v3_result setBusArrangements(const v3_speaker_arrangement* inputs, int32_t numInputs,
                               const v3_speaker_arrangement* outputs, int32_t numOutputs) const;
  v3_result busArrangement(int32_t direction, int32_t index, v3_speaker_arrangement* arrangement) const;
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
  // Written by the host's threads (state) and at the end of each block
  // (its parameter changes), read at the start of each block.
  std::atomic<float> values[kaltro::kNumParams];
  // The host's rate as a float, as the VST 2 form holds it.
  std::atomic<float> sampleRate{44100.0f};
  // The audio thread's; setActive resets it while the host is not processing.
  kaltro::StereoPath stereo;
};
