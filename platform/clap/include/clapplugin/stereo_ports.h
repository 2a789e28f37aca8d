// A plug-in with one stereo main port each way: the ports it tells a host
// of, and the channels of a block's port.
#pragma once

#include <clap/audio-buffer.h>
#include <clap/ext/audio-ports.h>

#include <cstdint>

namespace clapplugin {

// [host main thread] The audio-ports extension: the two ports, "Input" and
// "Output", each taking 32- and 64-bit samples, processed in place if the
// host likes.
extern const clap_plugin_audio_ports kStereoAudioPorts;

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
