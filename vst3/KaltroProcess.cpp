// One processing block: the effect's stereo loop of the sample size the host
// chose, once per stretch between parameter changes, each point the value
// the host wants reached at its offset (kaltro/block_split.h).
//
// Refused with V3_INVALID_ARG, writing nothing: no data, an unknown sample
// size, a negative frame count, and a block of frames whose main buses are
// missing, have other than two channels, or lack a channel's buffer. The
// block's parameter changes still apply then, so that the processor keeps
// the host's values. A block of no frames needs no buffers: it runs the
// block setup (the glide moves) with the changes in force.
//
// The output bus's silence flags tell the host which channels came out all
// zeros, and no other.
#include "KaltroProcessor.h"
#include "vst3/parameter_queues.h"
#include "vst3/stereo_buses.h"

v3_result KaltroProcessor::process(v3_process_data* data) {
  if (!data || data->nframes < 0) return V3_INVALID_ARG;
  switch (data->symbolic_sample_size) {
    case V3_SAMPLE_32:
      return processBlock<float>(*data);
    case V3_SAMPLE_64:
      return processBlock<double>(*data);
    default:
      return V3_INVALID_ARG;
  }
}

template <typename Sample>
v3_result KaltroProcessor::processBlock(v3_process_data& data) {
  constexpr kaltro::PointValue kReachedAt = kaltro::PointValue::ReachedAt;
  vst3::ParameterQueues<kaltro::kNumParams> changes(data.input_params);
  Sample** in = vst3::stereoChannels<Sample>(data.inputs, data.num_input_buses);
  Sample** out = vst3::stereoChannels<Sample>(data.outputs, data.num_output_buses);
  if (data.nframes > 0 && !(in && out)) {
    effect.takeValues<kReachedAt>(changes.points, data.nframes);
    return V3_INVALID_ARG;
  }
  effect.process<kReachedAt, Sample>(changes.points, data.nframes, in, out);
  if (out) data.outputs[0].channel_silence_bitset = vst3::silentChannels(out, data.nframes);
  return V3_OK;
}
