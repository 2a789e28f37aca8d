// Blocks of any length from 0 to kMaxFrames, in either sample size, each
// with any set of parameter queues: any ids (twice, unknown), any number of
// points at any offsets (negative, out of order, past the block), any
// values (NaN, infinite, out of range), points or whole queues that fail
// to be given. Every block goes through the processor with valid buffers
// of exactly its length, each its own allocation so that ASan catches a
// read or write past them. The processor must take every block, write only
// finite samples, flag as silent exactly the output channels that are all
// zeros, and keep values in [0, 1] in its state.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_vst3_plugin.h"
#include "vst3host/parameter_changes.h"

namespace {

constexpr int kMaxFrames = 1024;
constexpr double kRates[] = {44100.0, 48000.0, 96000.0, 22050.0, 8000.0, 192000.0, 11025.0, 384000.0};

vst3host::QueueSpec queueSpec(FuzzInput& in) {
  vst3host::QueueSpec q;
  const std::uint8_t idByte = in.u8();
  q.id = idByte < 240 ? idByte % 4 : in.u32();  // mostly Kaltro's three, and one it lacks
  const std::uint8_t flags = in.u8();
  q.pointsFail = (flags & 0x80) != 0;
  const int points = flags % 9;
  for (int i = 0; i < points; ++i) {
    const std::uint8_t pointFlags = in.u8();
    vst3host::Point p;
    p.fails = (pointFlags & 1) != 0;
    p.offset = pointFlags & 2 ? in.i32() : static_cast<std::int16_t>(in.u16());
    if (pointFlags & 4) {
      const std::uint64_t bits = in.u64();
      std::memcpy(&p.value, &bits, sizeof p.value);
    } else {
      p.value = in.u8() / 200.0 - 0.1;  // a little either side of [0, 1]
    }
    q.points.push_back(p);
  }
  return q;
}

template <typename Sample>
struct Buffers {
  std::vector<Sample> in[2], out[2];
  Sample* inputs[2];
  Sample* outputs[2];
  v3_audio_bus_buffers inBus{}, outBus{};

  explicit Buffers(int frames) {
    for (int ch = 0; ch < 2; ++ch) {
      in[ch].resize(static_cast<std::size_t>(frames));
      out[ch].assign(static_cast<std::size_t>(frames), Sample(-99));
      for (int i = 0; i < frames; ++i) in[ch][static_cast<std::size_t>(i)] = Sample((i / (20 + ch)) % 2 ? 0.9 : -0.9);
      inputs[ch] = in[ch].data();
      outputs[ch] = out[ch].data();
    }
    inBus.num_channels = outBus.num_channels = 2;
    if constexpr (sizeof(Sample) == sizeof(float)) {
      inBus.channel_buffers_32 = inputs;
      outBus.channel_buffers_32 = outputs;
    } else {
      inBus.channel_buffers_64 = inputs;
      outBus.channel_buffers_64 = outputs;
    }
  }

  std::uint64_t silentChannels() const {
    std::uint64_t flags = 0;
    for (int ch = 0; ch < 2; ++ch) {
      bool zeros = true;
      for (Sample y : out[ch]) zeros = zeros && y == Sample(0) && std::fpclassify(y) == FP_ZERO;
      if (zeros) flags |= std::uint64_t{1} << ch;
    }
    return flags;
  }

  bool finite() const {
    for (const auto& channel : out)
      for (Sample y : channel)
        if (!std::isfinite(y)) return false;
    return true;
  }
};

template <typename Sample>
void processBlock(v3_audio_processor_cpp** audio, int frames, v3_param_changes** changes) {
  Buffers<Sample> b(frames);
  v3_process_data data{};
  data.process_mode = V3_REALTIME;
  data.symbolic_sample_size = sizeof(Sample) == sizeof(float) ? V3_SAMPLE_32 : V3_SAMPLE_64;
  data.nframes = frames;
  data.num_input_buses = data.num_output_buses = 1;
  data.inputs = &b.inBus;
  data.outputs = &b.outBus;
  data.input_params = changes;
  b.outBus.channel_silence_bitset = frames % 3 == 0 ? ~std::uint64_t{0} : 0;  // what the host left there
  FUZZ_CHECK((*audio)->proc.process(audio, &data) == V3_OK);
  FUZZ_CHECK(b.finite());
  // An empty block's buffers may be null, and then there is nothing to flag.
  if (frames > 0) FUZZ_CHECK(b.outBus.channel_silence_bitset == b.silentChannels());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const auto plugin = kaltroPlugin();
  std::string error;
  FUZZ_CHECK(plugin->start(kRates[in.u8() % 8], kMaxFrames, V3_SAMPLE_32, error));

  for (int block = 0; block < 8 && !in.empty(); ++block) {
    const int frames = in.u16() % (kMaxFrames + 1);
    const std::uint8_t kind = in.u8();
    std::vector<vst3host::QueueSpec> queues;
    for (int q = kind % 6; q > 0; --q) queues.push_back(queueSpec(in));
    vst3host::ParameterChanges changes(std::move(queues));
    v3_param_changes** pointer = kind & 0x80 ? nullptr : changes.pointer();
    if (kind & 0x40)
      processBlock<double>(plugin->audioProcessor(), frames, pointer);
    else
      processBlock<float>(plugin->audioProcessor(), frames, pointer);
  }

  const auto saved = plugin->state();
  FUZZ_CHECK(saved && saved->size() == 12);
  for (int i = 0; i < 3; ++i) {
    float value;
    std::memcpy(&value, saved->data() + 4 * i, sizeof value);
    FUZZ_CHECK(value >= 0.0f && value <= 1.0f);
  }
  return 0;
}
