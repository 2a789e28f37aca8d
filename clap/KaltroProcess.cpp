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

#include "KaltroClap.h"
#include "clapplugin/stereo_ports.h"

clap_process_status processKaltro(const clap_plugin* plugin, const clap_process* process) {
  if (!process || process->frames_count > static_cast<uint32_t>(INT32_MAX)) return CLAP_PROCESS_ERROR;
  kaltro::StereoEffect& effect = effectOf(plugin);
  const auto frames = static_cast<int32_t>(process->frames_count);
  ParameterEvents events(process->in_events);

  double** in64 = clapplugin::stereoChannels<double>(process->audio_inputs, process->audio_inputs_count);
  double** out64 = clapplugin::stereoChannels<double>(process->audio_outputs, process->audio_outputs_count);
  float** in32 = clapplugin::stereoChannels<float>(process->audio_inputs, process->audio_inputs_count);
  float** out32 = clapplugin::stereoChannels<float>(process->audio_outputs, process->audio_outputs_count);
  if (in64 && out64) {
    effect.process<kEventValue, double>(events.points, frames, in64, out64);
  } else if (frames == 0 || (in32 && out32)) {
    effect.process<kEventValue, float>(events.points, frames, in32, out32);
  } else {
    effect.takeValues<kEventValue>(events.points, frames);
    return CLAP_PROCESS_ERROR;
  }
  if (frames > 0) process->audio_outputs[0].constant_mask = 0;
  return CLAP_PROCESS_CONTINUE;
}
