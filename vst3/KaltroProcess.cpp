// One processing block: the stereo loop of the sample size the host chose,
// called once per stretch between parameter changes.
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
#include <cstring>
#include <type_traits>

#include "KaltroProcessor.h"
#include "ParameterTimeline.h"

namespace {

template <typename Sample>
Sample** channelsOf(v3_audio_bus_buffers& bus);
template <>
float** channelsOf<float>(v3_audio_bus_buffers& bus) { return bus.channel_buffers_32; }
template <>
double** channelsOf<double>(v3_audio_bus_buffers& bus) { return bus.channel_buffers_64; }

// The two channels of the first bus, or null when there are not two.
template <typename Sample>
Sample** stereoChannels(v3_audio_bus_buffers* buses, int32_t count) {
  if (!buses || count < 1 || buses[0].num_channels != 2) return nullptr;
  Sample** channels = channelsOf<Sample>(buses[0]);
  return channels && channels[0] && channels[1] ? channels : nullptr;
}

// Whether every sample is a zero, of either sign. The bits are compared, not
// the values, so that a host's denormals-are-zero mode cannot make a
// subnormal sample pass for silence.
template <typename Sample>
bool allZeros(const Sample* samples, int32_t frames) {
  using Bits = std::conditional_t<sizeof(Sample) == 4, uint32_t, uint64_t>;
  Bits any = 0;
  for (int32_t i = 0; i < frames; ++i) {
    Bits bits;
    std::memcpy(&bits, &samples[i], sizeof bits);
    any |= bits << 1;  // the sign bit goes
  }
  return any == 0;
}

template <typename Sample>
uint64_t silentChannels(Sample* const* channels, int32_t frames) {
  uint64_t flags = 0;
  for (int c = 0; c < 2; ++c)
    if (allZeros(channels[c], frames)) flags |= uint64_t{1} << c;
  return flags;
}

}  // namespace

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
  float before[kaltro::kNumParams];
  for (int i = 0; i < kaltro::kNumParams; ++i) before[i] = values[i].load(std::memory_order_relaxed);
  ParameterTimeline timeline(data.input_params, data.nframes, before);

  Sample** in = stereoChannels<Sample>(data.inputs, data.num_input_buses);
  Sample** out = stereoChannels<Sample>(data.outputs, data.num_output_buses);
  const bool usable = data.nframes == 0 || (in && out);
  if (usable) {
    const float rate = sampleRate.load(std::memory_order_relaxed);
    ParameterTimeline::Stretch s;
    while (timeline.next(s)) {
      const bool buffers = in && out;
      kaltro::processStereo<Sample>(stereo, buffers ? in[0] + s.begin : nullptr, buffers ? in[1] + s.begin : nullptr,
                                    buffers ? out[0] + s.begin : nullptr, buffers ? out[1] + s.begin : nullptr,
                                    s.end - s.begin, s.values[0], s.values[1], s.values[2], rate);
    }
    if (out) data.outputs[0].channel_silence_bitset = silentChannels(out, data.nframes);
  } else {
    timeline.skipToEnd();
  }
  // Only what the block changed, so that a state restored meanwhile stands.
  for (int i = 0; i < kaltro::kNumParams; ++i)
    if (timeline.hasQueue(i)) values[i].store(timeline.valueAfter(i), std::memory_order_relaxed);
  return usable ? V3_OK : V3_INVALID_ARG;
}
