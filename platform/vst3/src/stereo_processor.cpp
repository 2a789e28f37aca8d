/*
 * Presents a StereoProcessor to the host through three vtables of plain functions. Each facet
 * pairs one vtable with the owning object; entries that need the object recover it from the facet
 * and forward to its methods, while questions about buses go to the stateless stereo bus
 * functions. facetFor picks the facet for an interface id, and Unknown::queryInterface takes the
 * reference on it.
 */
#include "vst3/stereo_processor.h"

#include <cstring>

#include "vst3/stereo_buses.h"

namespace vst3 {
namespace {

StereoProcessor& processorOf(void* self) { return ownerOf<StereoProcessor>(self); }

// Nothing is needed from the host's context.
v3_result V3_API initialize(void*, v3_funknown**) { return V3_OK; }
v3_result V3_API terminate(void*) { return V3_OK; }

v3_result V3_API getControllerClassId(void* self, v3_tuid classId) {
  if (!classId) return V3_INVALID_ARG;
  // An array parameter is really a pointer, so the size must come from the type and not from
  // classId.
  std::memcpy(classId, processorOf(self).controllerClassId(), sizeof(v3_tuid));
  return V3_OK;
}
v3_result V3_API setIoMode(void*, int32_t) { return V3_NOT_IMPLEMENTED; }
v3_result V3_API getRoutingInfo(void*, v3_routing_info*, v3_routing_info*) { return V3_NOT_IMPLEMENTED; }
v3_result V3_API setActive(void* self, v3_bool state) { return processorOf(self).setActive(state != 0); }
v3_result V3_API setState(void* self, v3_bstream** stream) { return processorOf(self).setState(stream); }
v3_result V3_API getState(void* self, v3_bstream** stream) { return processorOf(self).getState(stream); }

v3_result V3_API canProcessSampleSize(void* self, int32_t size) {
  return processorOf(self).takesSampleSize(size) ? V3_OK : V3_FALSE;
}
uint32_t V3_API getLatencySamples(void*) { return 0; }
v3_result V3_API setupProcessing(void* self, v3_process_setup* setup) {
  StereoProcessor& processor = processorOf(self);
  // Repeats the test behind canProcessSampleSize, so a host that never asked still cannot set up a
  // sample size the processor refuses.
  if (!setup || !processor.takesSampleSize(setup->symbolic_sample_size)) return V3_INVALID_ARG;
  return processor.setupProcessing(*setup);
}
v3_result V3_API setProcessing(void*, v3_bool) { return V3_OK; }
v3_result V3_API process(void* self, v3_process_data* data) { return processorOf(self).process(data); }
uint32_t V3_API getTailSamples(void* self) { return processorOf(self).tailSamples(); }

// Nothing of the host's transport or tempo is needed.
uint32_t V3_API getProcessContextRequirements(void*) { return 0; }

// The host calls entries by position, so their order is part of the binary interface and must not
// change.
constexpr v3_component_cpp kComponentVtable = {
    kUnknownEntries,
    {&initialize, &terminate},
    {&getControllerClassId, &setIoMode, &stereoBusCount, &stereoBusInfo, &getRoutingInfo, &activateStereoBus,
     &setActive, &setState, &getState},
};

constexpr v3_audio_processor_cpp kAudioProcessorVtable = {
    kUnknownEntries,
    {&setStereoArrangements, &stereoArrangement, &canProcessSampleSize, &getLatencySamples, &setupProcessing,
     &setProcessing, &process, &getTailSamples},
};

constexpr v3_process_context_requirements_cpp kContextRequirementsVtable = {
    kUnknownEntries,
    {&getProcessContextRequirements},
};

}  // namespace

// Each facet stores this, so the object has to stay at one address while a host holds a facet.
StereoProcessor::StereoProcessor(const v3_tuid& controllerId) noexcept
    : controller(controllerId),
      component{&kComponentVtable, this},
      audioProcessor{&kAudioProcessorVtable, this},
      contextRequirements{&kContextRequirementsVtable, this} {}

Facet* StereoProcessor::facetFor(const v3_tuid iid) {
  // The component's vtable begins with the entries of both base interfaces, so its facet can
  // answer for them too. Asking for funknown through whichever facet gives this same pointer, by
  // which a host can tell that two interfaces belong to one object.
  if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_base_iid) ||
      v3_tuid_match(iid, v3_component_iid))
    return &component;
  if (v3_tuid_match(iid, v3_audio_processor_iid)) return &audioProcessor;
  if (v3_tuid_match(iid, v3_process_context_requirements_iid)) return &contextRequirements;
  return nullptr;
}

}  // namespace vst3
