/*
 * Answers the host's port queries from constants, with one port in each direction and only its
 * name differing.
 */
#include "clapplugin/stereo_ports.h"

#include <cstdio>

namespace clapplugin {
namespace {

uint32_t portCount(const clap_plugin*, bool) { return 1; }

bool portInfo(const clap_plugin*, uint32_t index, bool isInput, clap_audio_port_info* info) {
  if (index != 0 || !info) return false;
  info->id = 0;
  std::snprintf(info->name, sizeof info->name, "%s", isInput ? "Input" : "Output");
  info->flags = CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
  info->channel_count = 2;
  info->port_type = CLAP_PORT_STEREO;
  // Names the opposite port by its id, which is 0 in both directions.
  info->in_place_pair = 0;
  return true;
}

}  // namespace

const clap_plugin_audio_ports kStereoAudioPorts = {portCount, portInfo};

}  // namespace clapplugin
