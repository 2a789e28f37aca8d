// A processor with one stereo bus each way and no others (stereo_buses.h):
// the component, audio processor and process context requirements a host
// asks for. It needs nothing of the host's context, transport or tempo, has
// no latency, io modes or routing, and is always ready to process; the
// plug-in answers the rest through the hooks below, which the vtables call.
#pragma once

#include <travesty/audio_processor.h>
#include <travesty/bstream.h>
#include <travesty/component.h>

#include <cstdint>

#include "vst3/unknown.h"

namespace vst3 {

// A tail that never ends.
inline constexpr uint32_t kInfiniteTail = 0xFFFFFFFF;

class StereoProcessor : public Unknown {
 public:
  const v3_tuid& controllerClassId() const { return controller; }

  // [host main thread]
  virtual v3_result setActive(bool active) = 0;
  virtual v3_result setState(v3_bstream** stream) = 0;
  virtual v3_result getState(v3_bstream** stream) const = 0;
  // Whether blocks may come in a symbolic sample size (V3_SAMPLE_32, V3_SAMPLE_64).
  virtual bool takesSampleSize(int32_t size) const = 0;
  // A setup whose sample size is taken.
  virtual v3_result setupProcessing(const v3_process_setup& setup) = 0;
  virtual uint32_t tailSamples() const = 0;

  // [audio thread]
  virtual v3_result process(v3_process_data* data) = 0;

 protected:
  // controllerId: the class id of the controller it names, which outlives it.
  explicit StereoProcessor(const v3_tuid& controllerId) noexcept;

 private:
  Facet* facetFor(const v3_tuid iid) override;

  const v3_tuid& controller;
  Facet component;
  Facet audioProcessor;
  Facet contextRequirements;
};

}  // namespace vst3
