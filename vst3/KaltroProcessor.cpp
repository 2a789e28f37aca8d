// The processor's life cycle, buses and state.
#include "KaltroProcessor.h"

#include <cmath>
#include <cstring>

#include "KaltroIds.h"
#include "KaltroState.h"
#include "kaltro/state_chunk.h"
#include "vst3/stream_write.h"
#include "vst3/utf16_text.h"

namespace {

constexpr v3_speaker_arrangement kStereo = V3_SPEAKER_L | V3_SPEAKER_R;

KaltroProcessor& processorOf(void* self) { return vst3::ownerOf<KaltroProcessor>(self); }

bool isMainAudioBus(int32_t mediaType, int32_t direction, int32_t index) {
  return mediaType == V3_AUDIO && (direction == V3_INPUT || direction == V3_OUTPUT) && index == 0;
}

// Kaltro needs nothing from the host's context.
v3_result V3_API initialize(void*, v3_funknown**) { return V3_OK; }
v3_result V3_API terminate(void*) { return V3_OK; }

v3_result V3_API getControllerClassId(void* self, v3_tuid classId) {
  return processorOf(self).controllerClassId(classId);
}
v3_result V3_API setIoMode(void*, int32_t) { return V3_NOT_IMPLEMENTED; }
int32_t V3_API getBusCount(void* self, int32_t mediaType, int32_t direction) {
  return processorOf(self).busCount(mediaType, direction);
}
v3_result V3_API getBusInfo(void* self, int32_t mediaType, int32_t direction, int32_t index, v3_bus_info* info) {
  return processorOf(self).busInfo(mediaType, direction, index, info);
}
v3_result V3_API getRoutingInfo(void*, v3_routing_info*, v3_routing_info*) { return V3_NOT_IMPLEMENTED; }
v3_result V3_API activateBus(void* self, int32_t mediaType, int32_t direction, int32_t index, v3_bool) {
  return processorOf(self).activateBus(mediaType, direction, index);
}
v3_result V3_API setActive(void* self, v3_bool state) { return processorOf(self).setActive(state != 0); }
v3_result V3_API setState(void* self, v3_bstream** stream) { return processorOf(self).setState(stream); }
v3_result V3_API getState(void* self, v3_bstream** stream) { return processorOf(self).getState(stream); }

v3_result V3_API setBusArrangements(void* self, v3_speaker_arrangement* inputs, int32_t numInputs,
                                    v3_speaker_arrangement* outputs, int32_t numOutputs) {
  return processorOf(self).setBusArrangements(inputs, numInputs, outputs, numOutputs);
}
v3_result V3_API getBusArrangement(void* self, int32_t direction, int32_t index, v3_speaker_arrangement* arrangement) {
  return processorOf(self).busArrangement(direction, index, arrangement);
}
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
    {&getControllerClassId, &setIoMode, &getBusCount, &getBusInfo, &getRoutingInfo, &activateBus, &setActive,
     &setState, &getState},
};

constexpr v3_audio_processor_cpp kAudioProcessorVtable = {
    vst3::kUnknownEntries,
    {&setBusArrangements, &getBusArrangement, &canProcessSampleSize, &getLatencySamples, &setupProcessing,
     &setProcessing, &process, &getTailSamples},
};

constexpr v3_process_context_requirements_cpp kContextRequirementsVtable = {
    vst3::kUnknownEntries,
    {&getProcessContextRequirements},
};

}  // namespace

KaltroProcessor::KaltroProcessor()
    : component{&kComponentVtable, this},
      audioProcessor{&kAudioProcessorVtable, this},
      contextRequirements{&kContextRequirementsVtable, this} {
  for (int i = 0; i < kaltro::kNumParams; ++i) values[i].store(kaltro::kParamTable[i].defaultValue);
  kaltro::seed(stereo);
}

vst3::Facet* KaltroProcessor::facetFor(const v3_tuid iid) {
  if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_base_iid) ||
      v3_tuid_match(iid, v3_component_iid))
    return &component;
  if (v3_tuid_match(iid, v3_audio_processor_iid)) return &audioProcessor;
  if (v3_tuid_match(iid, v3_process_context_requirements_iid)) return &contextRequirements;
  return nullptr;
}

v3_result KaltroProcessor::controllerClassId(v3_tuid classId) const {
  if (!classId) return V3_INVALID_ARG;
  std::memcpy(classId, kKaltroControllerId, sizeof(v3_tuid));
  return V3_OK;
}

int32_t KaltroProcessor::busCount(int32_t mediaType, int32_t direction) const {
  return isMainAudioBus(mediaType, direction, 0) ? 1 : 0;
}

v3_result KaltroProcessor::busInfo(int32_t mediaType, int32_t direction, int32_t index, v3_bus_info* info) const {
  if (!info || !isMainAudioBus(mediaType, direction, index)) return V3_INVALID_ARG;
  info->media_type = V3_AUDIO;
  info->direction = direction;
  info->channel_count = 2;
  vst3::toUtf16(direction == V3_INPUT ? "Input" : "Output", info->bus_name, 128);
  info->bus_type = V3_MAIN;
  info->flags = V3_DEFAULT_ACTIVE;
  return V3_OK;
}

// The main buses are always on; there are no others.
v3_result KaltroProcessor::activateBus(int32_t mediaType, int32_t direction, int32_t index) const {
  return isMainAudioBus(mediaType, direction, index) ? V3_OK : V3_INVALID_ARG;
}

// A fresh start: the filter silent and the glide from its initial values.
// The noise runs on, as it does across the VST 2 form's calls.
v3_result KaltroProcessor::setActive(bool active) {
  if (active) kaltro::startAgain(stereo);
  return V3_OK;
}

// The VST 2 form's chunk, as KaltroState.h reads it; a state refused
// changes nothing.
v3_result KaltroProcessor::setState(v3_bstream** stream) {
  float restored[kaltro::kNumParams];
  const v3_result read = readState(stream, restored);
  if (read != V3_OK) return read;
  for (int i = 0; i < kaltro::kNumParams; ++i) values[i].store(restored[i], std::memory_order_relaxed);
  return V3_OK;
}

v3_result KaltroProcessor::getState(v3_bstream** stream) const {
  float current[kaltro::kNumParams];
  for (int i = 0; i < kaltro::kNumParams; ++i) current[i] = values[i].load(std::memory_order_relaxed);
  unsigned char bytes[kaltro::kStateChunkSize];
  kaltro::writeStateChunk(current, bytes);
  return vst3::writeAll(stream, bytes, sizeof bytes);
}

// Stereo in and stereo out, nothing else; the host keeps what it had on V3_FALSE.
v3_result KaltroProcessor::setBusArrangements(const v3_speaker_arrangement* inputs, int32_t numInputs,
                                              const v3_speaker_arrangement* outputs, int32_t numOutputs) const {
  const bool stereo = inputs && outputs && numInputs == 1 && numOutputs == 1 && inputs[0] == kStereo &&
                      outputs[0] == kStereo;
  return stereo ? V3_OK : V3_FALSE;
}

v3_result KaltroProcessor::busArrangement(int32_t direction, int32_t index, v3_speaker_arrangement* arrangement) const {
  if (!arrangement || !isMainAudioBus(V3_AUDIO, direction, index)) return V3_INVALID_ARG;
  *arrangement = kStereo;
  return V3_OK;
}

// Any sample size the host may choose per block; the rate must be one.
v3_result KaltroProcessor::setupProcessing(const v3_process_setup* setup) {
  if (!setup || !(setup->sample_rate > 0.0) || !std::isfinite(setup->sample_rate)) return V3_INVALID_ARG;
  if (setup->symbolic_sample_size != V3_SAMPLE_32 && setup->symbolic_sample_size != V3_SAMPLE_64)
    return V3_INVALID_ARG;
  sampleRate.store(static_cast<float>(setup->sample_rate), std::memory_order_relaxed);
  return V3_OK;
}
