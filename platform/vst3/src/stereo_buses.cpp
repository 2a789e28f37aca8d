/*
 * Describes a single stereo main audio bus for each direction and refuses anything else. The
 * functions ignore the object pointer and keep no state, so they can stand directly in a
 * component's vtable. One shared test of media type, direction and index decides which buses
 * exist.
 */
#include "vst3/stereo_buses.h"

#include "vst3/utf16_text.h"

namespace vst3 {

namespace {

constexpr v3_speaker_arrangement kStereo = V3_SPEAKER_L | V3_SPEAKER_R;

bool isMainAudioBus(int32_t mediaType, int32_t direction, int32_t index) {
  return mediaType == V3_AUDIO && (direction == V3_INPUT || direction == V3_OUTPUT) && index == 0;
}

}  // namespace

int32_t V3_API stereoBusCount(void*, int32_t mediaType, int32_t direction) {
  return isMainAudioBus(mediaType, direction, 0) ? 1 : 0;
}

v3_result V3_API stereoBusInfo(void*, int32_t mediaType, int32_t direction, int32_t index, v3_bus_info* info) {
  if (!info || !isMainAudioBus(mediaType, direction, index)) return V3_INVALID_ARG;
  info->media_type = V3_AUDIO;
  info->direction = direction;
  info->channel_count = 2;
  toUtf16(direction == V3_INPUT ? "Input" : "Output", info->bus_name, 128);
  info->bus_type = V3_MAIN;
  info->flags = V3_DEFAULT_ACTIVE;
  return V3_OK;
}

// Switching the bus on or off is accepted but recorded nowhere.
v3_result V3_API activateStereoBus(void*, int32_t mediaType, int32_t direction, int32_t index, v3_bool) {
  return isMainAudioBus(mediaType, direction, index) ? V3_OK : V3_INVALID_ARG;
}

v3_result V3_API setStereoArrangements(void*, v3_speaker_arrangement* inputs, int32_t numInputs,
                                       v3_speaker_arrangement* outputs, int32_t numOutputs) {
  // The pointers are tested before their first elements are read. Both sides must match: a mono
  // input with a stereo output gets V3_FALSE, and nothing is changed.
  const bool stereo = inputs && outputs && numInputs == 1 && numOutputs == 1 && inputs[0] == kStereo &&
                      outputs[0] == kStereo;
  return stereo ? V3_OK : V3_FALSE;
}

v3_result V3_API stereoArrangement(void*, int32_t direction, int32_t index, v3_speaker_arrangement* arrangement) {
  if (!arrangement || !isMainAudioBus(V3_AUDIO, direction, index)) return V3_INVALID_ARG;
  *arrangement = kStereo;
  return V3_OK;
}

}  // namespace vst3
