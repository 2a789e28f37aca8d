// One processing block: the stereo loop of the sample size the host's
// buffers have (64-bit when both main ports carry data64), called once per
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

template <typename Sample>
Sample** dataOf(const clap_audio_buffer& port);
template <>
float** dataOf<float>(const clap_audio_buffer& port) { return port.data32; }
template <>
double** dataOf<double>(const clap_audio_buffer& port) { return port.data64; }

// The two channels of the first port, or null when there are not two.
template <typename Sample>
Sample** stereoChannels(const clap_audio_buffer* ports, uint32_t count) {
  if (!ports || count < 1 || ports[0].channel_count != 2) return nullptr;
  Sample** channels = dataOf<Sample>(ports[0]);
  return channels && channels[0] && channels[1] ? channels : nullptr;
}

template <typename Sample>
void run(KaltroClap& k, EventSplit& split, Sample** in, Sample** out) {
  const float rate = k.sampleRate.load(std::memory_order_relaxed);
  EventSplit::Stretch s;
  while (split.next(s)) {
    const bool buffers = in && out;
    kaltro::processStereo<Sample>(k.stereo, buffers ? in[0] + s.begin : nullptr, buffers ? in[1] + s.begin : nullptr,
                                  buffers ? out[0] + s.begin : nullptr, buffers ? out[1] + s.begin : nullptr,
                                  s.end - s.begin, s.values[0], s.values[1], s.values[2], rate);
  }
}

}  // namespace

clap_process_status processKaltro(const clap_plugin* plugin, const clap_process* process) {
  if (!process || process->frames_count > static_cast<uint32_t>(INT32_MAX)) return CLAP_PROCESS_ERROR;
  KaltroClap& k = kaltroOf(plugin);
  const auto frames = static_cast<int32_t>(process->frames_count);
  float before[kaltro::kNumParams];
  for (int i = 0; i < kaltro::kNumParams; ++i) before[i] = k.values[i].load(std::memory_order_relaxed);
  EventPoints points[kaltro::kNumParams];
  pointsOf(process->in_events, points);
  EventSplit split(points, frames, before);

  double** in64 = stereoChannels<double>(process->audio_inputs, process->audio_inputs_count);
  double** out64 = stereoChannels<double>(process->audio_outputs, process->audio_outputs_count);
  float** in32 = stereoChannels<float>(process->audio_inputs, process->audio_inputs_count);
  float** out32 = stereoChannels<float>(process->audio_outputs, process->audio_outputs_count);
  const bool wide = in64 && out64;
  const bool usable = frames == 0 || wide || (in32 && out32);
  if (!usable)
    split.skipToEnd();
  else if (wide)
    run<double>(k, split, in64, out64);
  else
    run<float>(k, split, in32, out32);
  if (usable && frames > 0) process->audio_outputs[0].constant_mask = 0;
  // Only what the block changed, so that a state loaded meanwhile stands.
  for (int i = 0; i < kaltro::kNumParams; ++i)
    if (points[i].given) k.values[i].store(split.valueAfter(i), std::memory_order_relaxed);
  return usable ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR;
}
