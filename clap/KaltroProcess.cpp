// One processing block: the effect's stereo loop of the sample size the
// host's buffers have (64-bit when both main ports carry data64), once per
// stretch between parameter changes.
//
// Refused with CLAP_PROCESS_ERROR, writing nothing: no process, a frame
// count past INT32_MAX, and a block of frames whose main ports are missing,
// have other than two channels, or lack a channel's buffer. The block's
// events still apply then, so that the plug-in keeps the host's values. A
// block of no frames needs no buffers: it runs the block setup (the glide
// moves) with the events in force.
#include <cstdint>

#include "EventPoints.h"
#include "KaltroClap.h"

namespace {

// The two channels of the first port, or null when there are not two.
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

}  // namespace

clap_process_status processKaltro(const clap_plugin* plugin, const clap_process* process) {
  if (!process || process->frames_count > static_cast<uint32_t>(INT32_MAX)) return CLAP_PROCESS_ERROR;
  kaltro::StereoEffect& effect = effectOf(plugin);
  const auto frames = static_cast<int32_t>(process->frames_count);
  EventPoints points[kaltro::kNumParams];
  pointsOf(process->in_events, points);

  double** in64 = stereoChannels<double>(process->audio_inputs, process->audio_inputs_count);
  double** out64 = stereoChannels<double>(process->audio_outputs, process->audio_outputs_count);
  float** in32 = stereoChannels<float>(process->audio_inputs, process->audio_inputs_count);
  float** out32 = stereoChannels<float>(process->audio_outputs, process->audio_outputs_count);
  if (in64 && out64) {
    effect.process<kEventValue, double>(points, frames, in64, out64);
  } else if (frames == 0 || (in32 && out32)) {
    effect.process<kEventValue, float>(points, frames, in32, out32);
  } else {
    effect.takeValues<kEventValue>(points, frames);
    return CLAP_PROCESS_ERROR;
  }
  if (frames > 0) process->audio_outputs[0].constant_mask = 0;
  return CLAP_PROCESS_CONTINUE;
}
