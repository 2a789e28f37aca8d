// The channels of a block's stereo port.
#pragma once

#include <clap/audio-buffer.h>

#include <cstdint>

namespace clapplugin {

// [audio thread] The two channels of the first port in the sample size
// asked, or null when there are not two or a channel has no buffer.
template <typename Sample>
Sample** stereoChannels(const clap_audio_buffer* ports, uint32_t count) {
  if (!ports || count < 1 || ports[0].channel_count != 2) return nullptr;
  Sample** channels;
  if constexpr (sizeof(Sample) == 4)
    channels = ports[0].data32;
  else
    channels = ports[0].data64;
  return channels && channels[0] && channels[1] ? channels : nullptr;
}

}  // namespace clapplugin
