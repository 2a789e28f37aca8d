// A processor with one main audio bus each way, both stereo, and no others:
// its answers about its buses, and its channels in a block.
#pragma once

#include <travesty/audio_processor.h>
#include <travesty/component.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vst3 {

// [host main thread] The component's and the audio processor's vtable
// entries about buses, self unused.
int32_t V3_API stereoBusCount(void* self, int32_t mediaType, int32_t direction);
v3_result V3_API stereoBusInfo(void* self, int32_t mediaType, int32_t direction, int32_t index, v3_bus_info* info);
// The buses are always on.
v3_result V3_API activateStereoBus(void* self, int32_t mediaType, int32_t direction, int32_t index, v3_bool state);
// V3_FALSE for anything but stereo in and out: the host keeps what it had.
v3_result V3_API setStereoArrangements(void* self, v3_speaker_arrangement* inputs, int32_t numInputs,
                                       v3_speaker_arrangement* outputs, int32_t numOutputs);
v3_result V3_API stereoArrangement(void* self, int32_t direction, int32_t index, v3_speaker_arrangement* arrangement);

// [audio thread] The two channels of the first of a block's buses, or null
// when there are not two or a channel has no buffer.
template <typename Sample>
Sample** stereoChannels(v3_audio_bus_buffers* buses, int32_t count) {
  if (!buses || count < 1 || buses[0].num_channels != 2) return nullptr;
  Sample** channels;
  if constexpr (std::is_same_v<Sample, float>)
    channels = buses[0].channel_buffers_32;
  else
    channels = buses[0].channel_buffers_64;
  return channels && channels[0] && channels[1] ? channels : nullptr;
}

// [audio thread] The silence flags of two channels: set for each that is all
// zeros, of either sign. The bits are compared, not the values, so that a
// host's denormals-are-zero mode cannot make a subnormal pass for silence.
template <typename Sample>
uint64_t silentChannels(Sample* const* channels, int32_t frames) {
  using Bits = std::conditional_t<sizeof(Sample) == 4, uint32_t, uint64_t>;
  uint64_t flags = 0;
  for (int c = 0; c < 2; ++c) {
    Bits any = 0;
    for (int32_t i = 0; i < frames; ++i) {
      Bits bits;
      std::memcpy(&bits, &channels[c][i], sizeof bits);
      any |= bits << 1;  // the sign bit goes
    }
    if (any == 0) flags |= uint64_t{1} << c;
  }
  return flags;
}

}  // namespace vst3
