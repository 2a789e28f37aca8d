// The processor's sound against the plain reference, bit for bit, in both
// precisions, with blocks split at the points a host wants reached; against
// the VST 2 plug-in of the same build; activation; bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "built_vst_plugin.h"
#include "reference_kaltro.h"
#include "refused_sample_rates.h"
#include "split_blocks.h"
#include "vst3host/parameter_changes.h"
#include "vst3host/memory_stream.h"
#include "vst3_host.h"

namespace vst3test {
namespace {

struct Change {
  v3_param_id id;
  int32_t offset;
  double value;
};

struct Block {
  int32_t frames;
  bool doublePrecision;
  std::vector<Change> changes;
};

using reference::testSignal;

// A processor and a reference whose dither states start alike.
struct Seeded {
  std::unique_ptr<Processor> p;
  reference::Stereo reference;
  explicit Seeded(unsigned seed) {
    std::srand(seed);
    p = createProcessor();
    std::srand(seed);
    reference.seedNoise();
  }
};

template <typename Sample>
struct Buffers : reference::StereoSamples<Sample> {
  v3_audio_bus_buffers inBus{}, outBus{};
  using reference::StereoSamples<Sample>::StereoSamples;
  void point(size_t at) {
    this->pointAt(at);
    inBus.num_channels = outBus.num_channels = 2;
    setChannels(inBus, this->inputs);
    setChannels(outBus, this->outputs);
  }
  static void setChannels(v3_audio_bus_buffers& bus, Sample** channels) {
    if constexpr (sizeof(Sample) == 4)
      bus.channel_buffers_32 = channels;
    else
      bus.channel_buffers_64 = channels;
  }
};

std::vector<vst3host::QueueSpec> queuesOf(const std::vector<Change>& changes) {
  std::vector<vst3host::QueueSpec> queues;
  for (const Change& c : changes) {
    vst3host::QueueSpec* q = nullptr;
    for (vst3host::QueueSpec& s : queues)
      if (s.id == c.id) q = &s;
    if (!q) q = &queues.emplace_back(vst3host::QueueSpec{c.id, {}});
    q->points.push_back({c.offset, c.value});
  }
  return queues;
}

v3_result processBlock(Processor& p, int32_t frames, bool doublePrecision, v3_audio_bus_buffers* in,
                       v3_audio_bus_buffers* out, v3_param_changes** changes) {
  v3_process_data data{};
  data.symbolic_sample_size = doublePrecision ? V3_SAMPLE_64 : V3_SAMPLE_32;
  data.nframes = frames;
  data.num_input_buses = in ? 1 : 0;
  data.num_output_buses = out ? 1 : 0;
  data.inputs = in;
  data.outputs = out;
  data.input_params = changes;
  return p.audio->proc.process(p.audio.object, &data);
}

void setup(Processor& p, double rate) {
  v3_process_setup s{V3_REALTIME, V3_SAMPLE_32, 4096, rate};
  ASSERT_EQ(V3_OK, p.audio->proc.setup_processing(p.audio.object, &s));
}

void expectReferenceBits(const std::vector<Block>& blocks, float rate, unsigned seed, bool activateFirst = false) {
  Seeded s(seed);
  ASSERT_TRUE(s.p);
  if (rate > 0) setup(*s.p, rate);
  const double hostRate = rate > 0 ? rate : 44100.0f;
  if (activateFirst) s.p->component->comp.set_active(s.p->component.object, 1);
  const auto process = [&](const Block& block, auto& b) {
    vst3host::ParameterChanges changes(queuesOf(block.changes));
    return processBlock(*s.p, block.frames, block.doublePrecision, &b.inBus, &b.outBus, changes.pointer()) == V3_OK;
  };
  reference::expectSplitReferenceBits<Buffers>(s.reference, blocks, hostRate, reference::Reading::ReachedAtItsFrame,
                                               process);
}

TEST(KaltroVst3Process, MatchesThePlainReferenceBitForBit) {
  const std::vector<Block> blocks = {
      {512, false, {}},                                      // the defaults, gliding from the initial constants
      {333, false, {{0, 0, 0.8}, {1, 0, 0.9}, {2, 0, 0.7}}}, // all at offset 0: one call
      {0, false, {{0, 0, 0.3}}},                             // an empty block moves the glide
      {777, true, {{1, 0, 0.95}}},                           // 64-bit: the noise still advances
      {600, false, {}},
      {1, false, {{0, 0, 0.2}, {1, 0, 1.0}}},
      {256, true, {{2, 0, 0.4}}},
  };
  for (float rate : {0.0f, 48000.0f, 96000.0f}) {
    SCOPED_TRACE(rate);
    expectReferenceBits(blocks, rate, 1234);
  }
}

// setupProcessing refuses a rate no host runs at, and the processor sounds
// at the rate it had.
TEST(KaltroVst3Process, RefusesARateThatIsNone) {
  Seeded s(31);
  ASSERT_TRUE(s.p);
  setup(*s.p, 48000.0);
  for (double bad : kaltro_test::kRefusedSampleRates) {
    v3_process_setup refused{V3_REALTIME, V3_SAMPLE_32, 4096, bad};
    EXPECT_EQ(V3_INVALID_ARG, s.p->audio->proc.setup_processing(s.p->audio.object, &refused)) << bad;
  }
  const auto process = [&](const Block& block, auto& b) {
    return processBlock(*s.p, block.frames, block.doublePrecision, &b.inBus, &b.outBus, nullptr) == V3_OK;
  };
  reference::expectSplitReferenceBits<Buffers>(s.reference, std::vector<Block>{{700, false, {}}}, 48000.0,
                                               reference::Reading::ReachedAtItsFrame, process);
}

// Ramps over the blocks: Freq up, Reso down, Output held.
float rampAt(v3_param_id id, int frame, int frames) {
  const float at = static_cast<float>(frame) / frames;
  return id == 0 ? 0.2f + 0.6f * at : id == 1 ? 0.97f - 0.3f * at : 0.8f;
}

// The same input through this binary and the VST 2 plug-in of the same
// build, seeded alike, at the same block sizes and precision, over ramps: the
// VST 2 plug-in is given each block's value before it, the VST 3 one either
// that value at offset 0, or as a host that never splits a block describes
// the ramp across it: the block's first value at 0 and the next block's at
// its length, which the VST 2 plug-in's block is given.
TEST(KaltroVst3Process, SoundsAsTheVst2PluginDoes) {
  constexpr int kFrames = 4096;
  constexpr int kBlocks[] = {256, 1, 97, 512, 2, 130};
  const std::vector<double> l = testSignal(kFrames, 5), r = testSignal(kFrames, 6);
  for (bool hostPairs : {false, true}) {
    for (bool doublePrecision : {false, true}) {
      SCOPED_TRACE(hostPairs ? "a point at 0 and one at the block's length" : "a point at 0");
      SCOPED_TRACE(doublePrecision ? "64-bit" : "32-bit");
      Seeded vst3(91);
      ASSERT_TRUE(vst3.p);
      std::srand(91);
      auto vst2 = kaltro_test::createEffect();
      setup(*vst3.p, 48000.0);
      vst2->dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
      Buffers<float> got32(l, r), want32(l, r);
      Buffers<double> got64(l, r), want64(l, r);
      for (int at = 0, k = 0; at < kFrames; ++k) {
        const int block = std::min(kBlocks[k % std::size(kBlocks)], kFrames - at);
        std::vector<Change> changes;
        for (v3_param_id id = 0; id < 3; ++id) {
          changes.push_back({id, 0, rampAt(id, at, kFrames)});
          if (hostPairs) changes.push_back({id, block, rampAt(id, at + block, kFrames)});
          vst2->setParameter(static_cast<int32_t>(id), rampAt(id, hostPairs ? at + block : at, kFrames));
        }
        vst3host::ParameterChanges queues(queuesOf(changes));
        if (doublePrecision) {
          got64.point(at), want64.point(at);
          ASSERT_EQ(V3_OK, processBlock(*vst3.p, block, true, &got64.inBus, &got64.outBus, queues.pointer()));
          vst2->process(want64.inputs, want64.outputs, block);
        } else {
          got32.point(at), want32.point(at);
          ASSERT_EQ(V3_OK, processBlock(*vst3.p, block, false, &got32.inBus, &got32.outBus, queues.pointer()));
          vst2->process(want32.inputs, want32.outputs, block);
        }
        at += block;
      }
      for (int ch = 0; ch < 2; ++ch) {
        if (doublePrecision)
          EXPECT_EQ(0, std::memcmp(want64.out[ch].data(), got64.out[ch].data(), kFrames * sizeof(double))) << ch;
        else
          EXPECT_EQ(0, std::memcmp(want32.out[ch].data(), got32.out[ch].data(), kFrames * sizeof(float))) << ch;
      }
    }
  }
}

// Each processor seeds its two noise states from the C library's generator
// as it is made, left then right: a second one takes the next draws.
TEST(KaltroVst3Process, TwoInstancesTakeSuccessiveSeeds) {
  const std::vector<double> l = testSignal(512, 7), r = testSignal(512, 8);
  std::srand(321);
  std::unique_ptr<Processor> first = createProcessor(), second = createProcessor();
  ASSERT_TRUE(first && second);
  std::srand(321);
  reference::Stereo references[2];
  for (reference::Stereo& ref : references) ref.seedNoise();
  Processor* processors[] = {first.get(), second.get()};
  for (int k = 0; k < 2; ++k) {
    Buffers<float> got(l, r), want(l, r);
    got.point(0), want.point(0);
    ASSERT_EQ(V3_OK, processBlock(*processors[k], 512, false, &got.inBus, &got.outBus, nullptr));
    references[k].run(want.inputs, want.outputs, 512, 0.5f, 0.5f, 1.0f, 44100.0, true);
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_EQ(0, std::memcmp(want.out[ch].data(), got.out[ch].data(), 512 * sizeof(float))) << k << ' ' << ch;
  }
}

// The state a processor saves, restored into a fresh one seeded alike,
// gives the same sound from the first block on.
TEST(KaltroVst3Process, RestoredStateGivesTheSameSound) {
  const std::vector<double> l = testSignal(1024, 9), r = testSignal(1024, 10);
  Buffers<double> saved(l, r), restored(l, r);
  saved.point(0), restored.point(0);
  Seeded original(44), fresh(44);
  ASSERT_TRUE(original.p && fresh.p);
  vst3host::ParameterChanges values(queuesOf({{0, 0, 0.3}, {1, 0, 0.85}, {2, 0, 0.6}}));
  ASSERT_EQ(V3_OK, processBlock(*original.p, 1024, true, &saved.inBus, &saved.outBus, values.pointer()));
  vst3host::MemoryStream state;
  ASSERT_EQ(V3_OK, original.p->component->comp.get_state(original.p->component.object, state.pointer()));
  ASSERT_EQ(12u, state.bytes.size());
  vst3host::MemoryStream reading(state.bytes);
  ASSERT_EQ(V3_OK, fresh.p->component->comp.set_state(fresh.p->component.object, reading.pointer()));
  ASSERT_EQ(V3_OK, processBlock(*fresh.p, 1024, true, &restored.inBus, &restored.outBus, nullptr));
  for (int ch = 0; ch < 2; ++ch)
    EXPECT_EQ(0, std::memcmp(saved.out[ch].data(), restored.out[ch].data(), 1024 * sizeof(double))) << ch;
}

// Each block in turn, the values carried on from the one before.
TEST(KaltroVst3Process, GlidesToEachPointAtItsOffset) {
  const std::vector<Block> blocks = {
      {512, false, {{0, 0, 0.5}, {0, 512, 0.8}}},  // a host's pair, 0 and one past the end: one call
      {512, false, {{0, 100, 0.3}, {0, 300, 0.2}, {1, 300, 0.9}, {2, 511, 0.5}}},
      {512, true, {{0, 0, 0.6}, {1, 50, 0.4}, {1, 50, 0.7}, {2, 200, 0.3}}},  // the last point at an offset counts
      {400, false, {{0, 10, 0.6}, {1, 20, 0.7}, {2, 30, 0.3}}},               // the same values: no cut
      {400, false, {{0, 1, 0.1}, {0, 2, 0.2}, {0, 3, 0.3}, {0, 399, 0.9}}},   // calls of one frame
      {300, true, {{1, 0, 0.2}, {1, 1, 0.8}}},                                // frame 0 is never cut after
      {300, false, {{2, 100, 0.9}, {2, 200, 0.3}}},                           // back to the value before
      {256, false, {{0, 0, 0.7}, {0, 256, 0.4}, {1, 0, 0.8}, {1, 128, 0.6}, {1, 256, 0.1}}},
      {200, true, {{0, -5, 0.3}, {1, 199, 0.5}, {2, 5000, 0.9}}},             // offsets outside the block
      {1, false, {{0, 0, 0.4}, {0, 1, 0.7}}},                                 // one frame: the last point
      {0, false, {{1, 0, 0.1}, {1, 1, 0.6}}},                                 // none: the glide moves
      {64, true, {}},
  };
  expectReferenceBits(blocks, 44100.0f, 77);
}

// A fresh start: the filter silent and the glide from its initial values,
// while the noise runs on.
TEST(KaltroVst3Process, ActivationStartsTheFilterAndGlideAgain) {
  const std::vector<double> x = testSignal(1500, 3);
  for (bool doublePrecision : {false, true}) {
    Seeded s(55);
    ASSERT_TRUE(s.p);
    Buffers<float> b32(x, x), r32(x, x);
    Buffers<double> b64(x, x), r64(x, x);
    for (size_t at : {size_t(0), size_t(500), size_t(1000)}) {
      if (at == 1000) {
        s.p->component->comp.set_active(s.p->component.object, 0);
        s.p->component->comp.set_active(s.p->component.object, 1);
        std::memset(s.reference.state, 0, sizeof s.reference.state);
        s.reference.glide = reference::Glide{};
      }
      vst3host::ParameterChanges changes(queuesOf({{0, 0, at == 0 ? 0.9 : 0.7}}));
      Block block{500, doublePrecision, {{0, 0, at == 0 ? 0.9 : 0.7}}};
      float values[3] = {0.5f, 0.5f, 1.0f};
      if (doublePrecision) {
        b64.point(at), r64.point(at);
        processBlock(*s.p, 500, true, &b64.inBus, &b64.outBus, changes.pointer());
        reference::runReachingSplit(s.reference, r64, block.frames, block.changes, values, 44100.0);
      } else {
        b32.point(at), r32.point(at);
        processBlock(*s.p, 500, false, &b32.inBus, &b32.outBus, changes.pointer());
        reference::runReachingSplit(s.reference, r32, block.frames, block.changes, values, 44100.0);
      }
    }
    EXPECT_EQ(r32.out[0], b32.out[0]);
    EXPECT_EQ(r64.out[1], b64.out[1]);
  }
}

TEST(KaltroVst3Process, InPlaceGivesTheSameAsSeparateBuffers) {
  const std::vector<double> x = testSignal(1000, 4);
  Seeded a(9), b(9);
  Buffers<double> separate(x, x), inPlace(x, x);
  separate.point(0), inPlace.point(0);
  processBlock(*a.p, 1000, true, &separate.inBus, &separate.outBus, nullptr);
  processBlock(*b.p, 1000, true, &inPlace.inBus, &inPlace.inBus, nullptr);
  EXPECT_EQ(separate.out[0], inPlace.in[0]);
  EXPECT_EQ(separate.out[1], inPlace.in[1]);
}

// Queues no host should send, each read as documented in
// vst3/parameter_queues.h and kaltro/block_split.h: the output equals that
// of the reading given.
TEST(KaltroVst3Process, ReadsOddQueuesAsDocumented) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<vst3host::QueueSpec> odd;
    std::vector<vst3host::QueueSpec> readAs;
  } cases[] = {
      {"offsets out of order", {{0, {{100, 0.2}, {50, 0.9}}}}, {{0, {{100, 0.2}, {100, 0.9}}}}},
      {"a negative offset", {{1, {{-5, 0.9}}}}, {{1, {{0, 0.9}}}}},
      {"an offset past the block", {{2, {{100, 0.3}, {5000, 0.6}}}}, {{2, {{100, 0.3}, {255, 0.6}}}}},
      {"values outside [0, 1]", {{0, {{10, 1.5}, {20, -2.0}}}}, {{0, {{10, 1.0}, {20, 0.0}}}}},
      {"a NaN value", {{0, {{10, 0.2}, {20, nan}, {30, 0.4}}}}, {{0, {{10, 0.2}, {30, 0.4}}}}},
      {"an unknown id", {{7, {{10, 0.2}}}, {0, {{20, 0.3}}}}, {{0, {{20, 0.3}}}}},
      {"a second queue for one id", {{0, {{20, 0.3}}}, {0, {{40, 0.9}}}}, {{0, {{20, 0.3}}}}},
      {"points that fail", {{0, {{20, 0.3}}, true}, {1, {{30, 0.2}}}}, {{1, {{30, 0.2}}}}},
  };
  const std::vector<double> x = testSignal(512, 5);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Seeded odd(3), plain(3);
    Buffers<float> a(x, x), b(x, x);
    for (size_t at : {size_t(0), size_t(256)}) {
      vst3host::ParameterChanges oddChanges(at == 0 ? k.odd : std::vector<vst3host::QueueSpec>{});
      vst3host::ParameterChanges plainChanges(at == 0 ? k.readAs : std::vector<vst3host::QueueSpec>{});
      a.point(at), b.point(at);
      EXPECT_EQ(V3_OK, processBlock(*odd.p, 256, false, &a.inBus, &a.outBus, oddChanges.pointer()));
      EXPECT_EQ(V3_OK, processBlock(*plain.p, 256, false, &b.inBus, &b.outBus, plainChanges.pointer()));
    }
    EXPECT_EQ(b.out[0], a.out[0]);
    EXPECT_EQ(b.out[1], a.out[1]);
  }
}

// A channel's silence flag is set exactly when its output is all zeros:
// Output 0 in 64-bit gives zeros, the dithered 32-bit output does not. A
// flag the host left set is cleared.
TEST(KaltroVst3Process, FlagsExactlyTheSilentOutputChannels) {
  const struct {
    const char* what;
    bool doublePrecision;
    double output;
    bool silentInput;
    uint64_t expected;
  } cases[] = {
      {"64-bit at Output 0", true, 0.0, false, 0b11},
      {"64-bit, sound", true, 0.8, false, 0},
      {"64-bit, silence in", true, 0.8, true, 0},  // the noise still rings through
      {"32-bit at Output 0, dithered", false, 0.0, false, 0},
      {"32-bit, sound", false, 0.8, false, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Seeded s(8);
    const std::vector<double> x = k.silentInput ? std::vector<double>(256, 0.0) : testSignal(256, 2);
    Buffers<float> b32(x, x);
    Buffers<double> b64(x, x);
    b32.point(0), b64.point(0);
    v3_audio_bus_buffers* in = k.doublePrecision ? &b64.inBus : &b32.inBus;
    v3_audio_bus_buffers* out = k.doublePrecision ? &b64.outBus : &b32.outBus;
    uint64_t flags = ~uint64_t{0};
    for (int block = 0; block < 2; ++block) {  // the second block starts at Output 0
      vst3host::ParameterChanges changes(queuesOf({{2, 0, k.output}}));
      out->channel_silence_bitset = ~uint64_t{0};
      ASSERT_EQ(V3_OK, processBlock(*s.p, 128, k.doublePrecision, in, out, changes.pointer()));
      flags = out->channel_silence_bitset;
      if (block == 0) b32.point(128), b64.point(128);
    }
    EXPECT_EQ(k.expected, flags);
    for (int ch = 0; ch < 2; ++ch) {
      bool zeros = true;
      for (size_t i = 128; i < 256; ++i) zeros = zeros && (k.doublePrecision ? b64.out[ch][i] : b32.out[ch][i]) == 0.0;
      EXPECT_EQ(zeros, ((flags >> ch) & 1) != 0) << ch;
    }
  }
}

// Refused without a write or a read past what the host gave; the block's
// parameter changes still reach the state.
TEST(KaltroVst3Process, RefusesBlocksItCannotProcess) {
  float one[16] = {};
  float* oneChannel[1] = {one};
  float* missingChannel[2] = {one, nullptr};
  const struct {
    const char* what;
    int32_t sampleSize;
    int32_t frames;
    int32_t inChannels;
    float** inChannelsData;
    bool withBuses;
  } cases[] = {
      {"unknown sample size", 2, 16, 2, nullptr, true},
      {"negative frame count", V3_SAMPLE_32, -1, 2, nullptr, true},
      {"no buses", V3_SAMPLE_32, 16, 2, nullptr, false},
      {"one channel", V3_SAMPLE_32, 16, 1, oneChannel, true},
      {"a missing channel", V3_SAMPLE_32, 16, 2, missingChannel, true},
      {"no channel array", V3_SAMPLE_32, 16, 2, reinterpret_cast<float**>(1), true},
  };
  const std::vector<double> x = testSignal(16, 6);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Seeded s(4);
    Buffers<float> b(x, x);
    b.point(0);
    if (k.inChannelsData == reinterpret_cast<float**>(1)) b.inBus.channel_buffers_32 = nullptr;
    else if (k.inChannelsData) b.inBus.channel_buffers_32 = k.inChannelsData;
    b.inBus.num_channels = k.inChannels;
    vst3host::ParameterChanges changes(queuesOf({{0, 3, 0.25}}));
    v3_process_data data{};
    data.symbolic_sample_size = k.sampleSize;
    data.nframes = k.frames;
    data.num_input_buses = data.num_output_buses = k.withBuses ? 1 : 0;
    data.inputs = k.withBuses ? &b.inBus : nullptr;
    data.outputs = k.withBuses ? &b.outBus : nullptr;
    data.input_params = changes.pointer();
    EXPECT_EQ(V3_INVALID_ARG, s.p->audio->proc.process(s.p->audio.object, &data));
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(std::vector<float>(16, -99.0f), b.out[ch]);
    vst3host::MemoryStream state;
    s.p->component->comp.get_state(s.p->component.object, state.pointer());
    float saved[3];
    std::memcpy(saved, state.bytes.data(), 12);
    const bool read = k.sampleSize == V3_SAMPLE_32 && k.frames >= 0;
    EXPECT_EQ(read ? 0.25f : 0.5f, saved[0]);
  }
  Seeded s(4);
  EXPECT_EQ(V3_INVALID_ARG, s.p->audio->proc.process(s.p->audio.object, nullptr));
  // A block of no frames needs no buffers: the host's way of passing changes.
  EXPECT_EQ(V3_OK, processBlock(*s.p, 0, false, nullptr, nullptr, nullptr));
  v3_process_setup bad{V3_REALTIME, V3_SAMPLE_32, 512, 0.0};
  EXPECT_EQ(V3_INVALID_ARG, s.p->audio->proc.setup_processing(s.p->audio.object, &bad));
  bad.sample_rate = std::nan("");
  EXPECT_EQ(V3_INVALID_ARG, s.p->audio->proc.setup_processing(s.p->audio.object, &bad));
  EXPECT_EQ(V3_INVALID_ARG, s.p->audio->proc.setup_processing(s.p->audio.object, nullptr));
}

}  // namespace
}  // namespace vst3test
