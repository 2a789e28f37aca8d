// The processor's life cycle, state and rate; its buses are the stereo
// effect's of our VST 3 layer.
#include "KaltroProcessor.h"

#include <cstring>

#include "KaltroIds.h"
#include "KaltroState.h"
#include "vst3/stereo_buses.h"
#include "vst3/stream_write.h"

namespace {

KaltroProcessor& processorOf(void* self) { return vst3::ownerOf<KaltroProcessor>(self); }

// Kaltro needs nothing from the host's context.
v3_result V3_API initialize(void*, v3_funknown**) { return V3_OK; }
v3_result V3_API terminate(void*) { return V3_OK; }

v3_result V3_API getControllerClassId(void*, v3_tuid classId) {
  if (!classId) return V3_INVALID_ARG;
  std::memcpy(classId, kKaltroControllerId, sizeof(v3_tuid));
  return V3_OK;
}
v3_result V3_API setIoMode(void*, int32_t) { return V3_NOT_IMPLEMENTED; }
v3_result V3_API getRoutingInfo(void*, v3_routing_info*, v3_routing_info*) { return V3_NOT_IMPLEMENTED; }
v3_result V3_API setActive(void* self, v3_bool state) { return processorOf(self).setActive(state != 0); }
v3_result V3_API setState(void* self, v3_bstream** stream) { return processorOf(self).setState(stream); }
v3_result V3_API getState(void* self, v3_bstream** stream) { return processorOf(self).getState(stream); }

v3_result V3_API canProcessSampleSize(void*, int32_t size) {
  return size == V3_SAMPLE_32 || size == V3_SAMPLE_64 ? V3_OK : V3_FALSE;
}
uint32_t V3_API getLatencySamples(void*) { return 0; }
v3_result V3_API setupProcessing(void* self, v3_process_setup* setup) {
  return processorOf(self).setupProcessing(setup);
}
v3_result V3_API setProcessing(void*, v3_bool) { return V3_OK; }
v3_result V3_API process(void* self, v3_process_data* data) { return processorOf(self).process(data); }
// At high Reso the filter rings on for seconds after its input stops, as a
// filter with feedback does: a host must not cut it off.
constexpr uint32_t kInfiniteTail = 0xFFFFFFFF;
uint32_t V3_API getTailSamples(void*) { return kInfiniteTail; }

// Nothing of the host's transport or tempo is needed.
uint32_t V3_API getProcessContextRequirements(void*) { return 0; }

constexpr v3_component_cpp kComponentVtable = {
    vst3::kUnknownEntries,
    {&initialize, &terminate},
    {&getControllerClassId, &setIoMode, &vst3::stereoBusCount, &vst3::stereoBusInfo, &getRoutingInfo,
     &vst3::activateStereoBus, &setActive, &setState, &getState},
};

constexpr v3_audio_processor_cpp kAudioProcessorVtable = {
    vst3::kUnknownEntries,
    {&vst3::setStereoArrangements, &vst3::stereoArrangement, &canProcessSampleSize, &getLatencySamples,
     &setupProcessing, &setProcessing, &process, &getTailSamples},
};

constexpr v3_process_context_requirements_cpp kContextRequirementsVtable = {
    vst3::kUnknownEntries,
    {&getProcessContextRequirements},
};

}  // namespace

KaltroProcessor::KaltroProcessor() noexcept
    : component{&kComponentVtable, this},
      audioProcessor{&kAudioProcessorVtable, this},
      contextRequirements{&kContextRequirementsVtable, this} {}

vst3::Facet* KaltroProcessor::facetFor(const v3_tuid iid) {
  if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_base_iid) ||
      v3_tuid_match(iid, v3_component_iid))
    return &component;
  if (v3_tuid_match(iid, v3_audio_processor_iid)) return &audioProcessor;
  if (v3_tuid_match(iid, v3_process_context_requirements_iid)) return &contextRequirements;
  return nullptr;
}

// A fresh start while the host is not processing.
v3_result KaltroProcessor::setActive(bool active) {
  if (active) effect.startAgain();
  return V3_OK;
}

// The VST 2 form's chunk, as KaltroState.h reads it; a state refused
// changes nothing.
v3_result KaltroProcessor::setState(v3_bstream** stream) {
  unsigned char chunk[kaltro::kStateChunkSize];
  const v3_result read = readState(stream, chunk);
  if (read == V3_OK) effect.restoreState(chunk);
  return read;
}

v3_result KaltroProcessor::getState(v3_bstream** stream) const {
  unsigned char chunk[kaltro::kStateChunkSize];
  effect.saveState(chunk);
  return vst3::writeAll(stream, chunk, sizeof chunk);
}

// Any sample size the host may choose per block; a rate the effect refuses
// is refused.
v3_result KaltroProcessor::setupProcessing(const v3_process_setup* setup) {
  if (!setup || (setup->symbolic_sample_size != V3_SAMPLE_32 && setup->symbolic_sample_size != V3_SAMPLE_64))
    return V3_INVALID_ARG;
  return effect.setSampleRate(setup->sample_rate) ? V3_OK : V3_INVALID_ARG;
}
