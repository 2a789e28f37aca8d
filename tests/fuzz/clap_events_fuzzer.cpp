// Blocks of any length from 0 to kMaxFrames, in either sample size, each
// with any list of events: any size, space, type, time and id, values NaN,
// infinite or out of range, in any order; between blocks, a flush of such a
// list or a state loaded from any bytes through a stream that gives any
// number at a time or fails. Every event and buffer is its own allocation
// of exactly its length, so that ASan catches a read past one. The plug-in
// must take every block, write only finite samples, and keep values in
// [0, 1], or NaN where a loaded chunk held one (as the VST 2 form keeps it).
#include <clap/entry.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"

namespace {

constexpr std::uint32_t kMaxFrames = 1024;
constexpr double kRates[] = {44100.0, 48000.0, 96000.0, 22050.0, 8000.0, 192000.0, 11025.0, 384000.0};

const void* hostExtension(const clap_host*, const char*) { return nullptr; }
void hostRequest(const clap_host*) {}
const clap_host host = {CLAP_VERSION_INIT, nullptr, "fuzz", "", "", "1", hostExtension, hostRequest, hostRequest,
                        hostRequest};

struct Events {
  std::vector<std::unique_ptr<unsigned char[]>> storage;
  std::vector<const clap_event_header*> headers;
  clap_input_events list{this, size, get};

  static std::uint32_t size(const clap_input_events* l) {
    return static_cast<std::uint32_t>(static_cast<const Events*>(l->ctx)->headers.size());
  }
  static const clap_event_header* get(const clap_input_events* l, std::uint32_t i) {
    const auto& h = static_cast<const Events*>(l->ctx)->headers;
    return i < h.size() ? h[i] : nullptr;
  }
};

void readEvents(FuzzInput& in, Events& events) {
  for (int n = in.u8() % 12; n > 0; --n) {
    const std::uint8_t flags = in.u8();
    clap_event_param_value e{};
    e.header.size = flags & 1 ? in.u32() : sizeof e;
    e.header.time = flags & 2 ? in.u32() : in.u16() % (kMaxFrames + 8);
    e.header.space_id = flags & 4 ? in.u16() : CLAP_CORE_EVENT_SPACE_ID;
    e.header.type = flags & 8 ? in.u16() : CLAP_EVENT_PARAM_VALUE;
    e.param_id = flags & 16 ? in.u32() : in.u8() % 4;
    if (flags & 32) {
      const std::uint64_t bits = in.u64();
      std::memcpy(&e.value, &bits, sizeof e.value);
    } else {
      e.value = in.u8() / 200.0 - 0.1;  // a little either side of [0, 1]
    }
    // As long as the event claims, up to a value event's length.
    std::size_t length = e.header.size < sizeof e ? e.header.size : sizeof e;
    if (length < sizeof e.header) length = sizeof e.header;
    auto bytes = std::make_unique<unsigned char[]>(length);
    std::memcpy(bytes.get(), &e, length);
    events.headers.push_back(reinterpret_cast<const clap_event_header*>(bytes.get()));
    events.storage.push_back(std::move(bytes));
  }
}

struct Stream {
  std::vector<std::uint8_t> bytes;
  std::uint64_t step;
  bool fails;
  std::size_t at = 0;
  clap_istream stream{this, read};
  static std::int64_t read(const clap_istream* s, void* buffer, std::uint64_t size) {
    auto& st = *static_cast<Stream*>(s->ctx);
    if (st.at == st.bytes.size()) return st.fails ? -1 : 0;
    std::uint64_t n = st.bytes.size() - st.at;
    if (n > size) n = size;
    if (n > st.step) n = st.step;
    std::memcpy(buffer, st.bytes.data() + st.at, n);
    st.at += n;
    return static_cast<std::int64_t>(n);
  }
};

template <typename Sample>
void processBlock(const clap_plugin* plugin, std::uint32_t frames, const Events& events) {
  std::unique_ptr<Sample[]> in[2], out[2];
  Sample* inputs[2];
  Sample* outputs[2];
  for (int ch = 0; ch < 2; ++ch) {
    in[ch] = std::make_unique<Sample[]>(frames);
    out[ch] = std::make_unique<Sample[]>(frames);
    for (std::uint32_t i = 0; i < frames; ++i) in[ch][i] = Sample((i / (20 + ch)) % 2 ? 0.9 : -0.9);
    inputs[ch] = in[ch].get();
    outputs[ch] = out[ch].get();
  }
  clap_audio_buffer inPort{}, outPort{};
  inPort.channel_count = outPort.channel_count = 2;
  if constexpr (sizeof(Sample) == sizeof(float)) {
    inPort.data32 = inputs;
    outPort.data32 = outputs;
  } else {
    inPort.data64 = inputs;
    outPort.data64 = outputs;
  }
  clap_process process{};
  process.frames_count = frames;
  process.audio_inputs = &inPort;
  process.audio_outputs = &outPort;
  process.audio_inputs_count = process.audio_outputs_count = 1;
  process.in_events = &events.list;
  FUZZ_CHECK(plugin->process(plugin, &process) == CLAP_PROCESS_CONTINUE);
  for (int ch = 0; ch < 2; ++ch)
    for (std::uint32_t i = 0; i < frames; ++i) FUZZ_CHECK(std::isfinite(out[ch][i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const auto* factory = static_cast<const clap_plugin_factory*>(clap_entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
  const clap_plugin* plugin = factory->create_plugin(factory, &host, "com.quillmarsh.kaltro");
  FUZZ_CHECK(plugin && plugin->init(plugin));
  const auto* params = static_cast<const clap_plugin_params*>(plugin->get_extension(plugin, CLAP_EXT_PARAMS));
  const auto* state = static_cast<const clap_plugin_state*>(plugin->get_extension(plugin, CLAP_EXT_STATE));
  FUZZ_CHECK(plugin->activate(plugin, kRates[in.u8() % 8], 1, kMaxFrames));

  bool loaded = false;
  for (int block = 0; block < 8 && !in.empty(); ++block) {
    const std::uint32_t frames = in.u16() % (kMaxFrames + 1);
    const std::uint8_t kind = in.u8();
    Events events;
    readEvents(in, events);
    if (kind & 0x40)
      processBlock<double>(plugin, frames, events);
    else
      processBlock<float>(plugin, frames, events);
    if (kind & 0x20) {
      Events flushed;
      readEvents(in, flushed);
      params->flush(plugin, &flushed.list, nullptr);
    }
    if (kind & 0x10) {
      Stream s{in.bytes(in.u8() % 16), static_cast<std::uint64_t>(in.u8() % 13 + 1), (kind & 1) != 0};
      loaded = state->load(plugin, &s.stream) || loaded;
    }
  }

  for (clap_id id = 0; id < 3; ++id) {
    double value = -1;
    FUZZ_CHECK(params->get_value(plugin, id, &value));
    FUZZ_CHECK(std::isnan(value) ? loaded : value >= 0.0 && value <= 1.0);
  }
  plugin->destroy(plugin);
  return 0;
}
