// The plug-in's sound against the plain reference, bit for bit, in both
// precisions, with blocks split at mid-block events; against the VST 2
// plug-in of the same build; activation; events and blocks no host should
// send.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "built_vst_plugin.h"
#include "clap_host.h"
#include "reference_kaltro.h"
#include "refused_sample_rates.h"
#include "split_blocks.h"

namespace claptest {
namespace {

struct Change {
  clap_id id;
  uint32_t offset;
  double value;
};

struct Block {
  uint32_t frames;
  bool doublePrecision;
  std::vector<Change> changes;
};

using reference::testSignal;

// A plug-in and a reference whose dither states start alike.
struct Seeded {
  std::unique_ptr<Plugin> p;
  reference::Stereo reference;
  explicit Seeded(unsigned seed) {
    std::srand(seed);
    p = createPlugin();
    std::srand(seed);
    reference.seedNoise();
  }
};

template <typename Sample>
struct Buffers : reference::StereoSamples<Sample> {
  clap_audio_buffer inPort{}, outPort{};
  using reference::StereoSamples<Sample>::StereoSamples;
  void point(size_t at) {
    this->pointAt(at);
    inPort.channel_count = outPort.channel_count = 2;
    setChannels(inPort, this->inputs);
    setChannels(outPort, this->outputs);
  }
  static void setChannels(clap_audio_buffer& port, Sample** channels) {
    if constexpr (sizeof(Sample) == 4)
      port.data32 = channels;
    else
      port.data64 = channels;
  }
};

EventList eventsOf(const std::vector<Change>& changes) {
  EventList events;
  for (const Change& c : changes) events.value(c.offset, c.id, c.value);
  return events;
}

clap_process_status processBlock(Plugin& p, uint32_t frames, clap_audio_buffer* in, clap_audio_buffer* out,
                                 const EventList& events) {
  clap_process process{};
  process.frames_count = frames;
  process.audio_inputs = in;
  process.audio_outputs = out;
  process.audio_inputs_count = in ? 1 : 0;
  process.audio_outputs_count = out ? 1 : 0;
  process.in_events = events.in();
  return p.plugin->process(p.plugin, &process);
}

void activate(Plugin& p, double rate) { ASSERT_TRUE(p.plugin->activate(p.plugin, rate, 1, 4096)); }

void expectReferenceBits(const std::vector<Block>& blocks, double rate, unsigned seed) {
  Seeded s(seed);
  ASSERT_TRUE(s.p);
  if (rate > 0) activate(*s.p, rate);
  const double hostRate = rate > 0 ? static_cast<float>(rate) : 44100.0f;
  const auto process = [&](const Block& block, auto& b) {
    return processBlock(*s.p, block.frames, &b.inPort, &b.outPort, eventsOf(block.changes)) == CLAP_PROCESS_CONTINUE;
  };
  reference::expectSplitReferenceBits<Buffers>(s.reference, blocks, hostRate, reference::Reading::HoldsFromItsFrame,
                                               process);
}

TEST(KaltroClapProcess, MatchesThePlainReferenceBitForBit) {
  const std::vector<Block> blocks = {
      {512, false, {}},                                       // the defaults, gliding from the initial constants
      {333, false, {{0, 0, 0.8}, {1, 0, 0.9}, {2, 0, 0.7}}},  // all at offset 0: one call
      {0, false, {{0, 0, 0.3}}},                              // an empty block moves the glide
      {777, true, {{1, 0, 0.95}}},                            // 64-bit: the noise still advances
      {600, false, {}},
      {1, false, {{0, 0, 0.2}, {1, 0, 1.0}}},
      {256, true, {{2, 0, 0.4}}},
  };
  for (double rate : {0.0, 48000.0, 96000.0, 44100.5}) {
    SCOPED_TRACE(rate);
    expectReferenceBits(blocks, rate, 1234);
  }
}

// activate refuses a rate no host runs at, and the plug-in sounds at the
// rate it had.
TEST(KaltroClapProcess, RefusesARateThatIsNone) {
  Seeded s(31);
  ASSERT_TRUE(s.p);
  activate(*s.p, 48000.0);
  for (double bad : kaltro_test::kRefusedSampleRates) EXPECT_FALSE(s.p->plugin->activate(s.p->plugin, bad, 1, 512)) << bad;
  const auto process = [&](const Block& block, auto& b) {
    return processBlock(*s.p, block.frames, &b.inPort, &b.outPort, eventsOf(block.changes)) == CLAP_PROCESS_CONTINUE;
  };
  reference::expectSplitReferenceBits<Buffers>(s.reference, std::vector<Block>{{700, false, {}}}, 48000.0,
                                               reference::Reading::HoldsFromItsFrame, process);
}

TEST(KaltroClapProcess, SplitsABlockWhereAValueChanges) {
  const std::vector<Block> blocks = {
      {512, false, {{0, 100, 0.8}, {0, 300, 0.2}, {1, 300, 0.9}, {2, 511, 0.5}}},
      {512, true, {{0, 0, 0.6}, {1, 50, 0.4}, {1, 50, 0.7}, {2, 200, 0.3}}},  // the last event at an offset wins
      {400, false, {{0, 10, 0.6}, {1, 20, 0.7}, {2, 30, 0.3}}},               // the same values: no split
      {400, false, {{0, 0, 0.9}, {0, 200, 0.9}, {2, 250, 0.3}}},              // nor mid-glide
      {400, true, {{0, 1, 0.1}, {2, 2, 0.2}, {0, 3, 0.3}, {1, 399, 0.9}}},
  };
  expectReferenceBits(blocks, 44100.0, 77);
}

// The same input through this binary and the VST 2 plug-in of the same
// build, seeded alike, at the same block size, parameters and precision.
TEST(KaltroClapProcess, SoundsAsTheVst2PluginDoes) {
  constexpr int kFrames = 4096, kBlock = 256;
  const std::vector<double> l = testSignal(kFrames, 5), r = testSignal(kFrames, 6);
  for (bool doublePrecision : {false, true}) {
    SCOPED_TRACE(doublePrecision ? "64-bit" : "32-bit");
    Seeded clap(91);
    ASSERT_TRUE(clap.p);
    std::srand(91);
    auto vst2 = kaltro_test::createEffect();
    activate(*clap.p, 48000.0);
    vst2->dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Buffers<float> got32(l, r), want32(l, r);
    Buffers<double> got64(l, r), want64(l, r);
    for (int at = 0; at < kFrames; at += kBlock) {
      const float values[3] = {0.2f + 0.6f * at / kFrames, 0.97f - 0.3f * at / kFrames, 0.8f};
      EventList events;
      for (clap_id id = 0; id < 3; ++id) {
        events.value(0, id, values[id]);
        vst2->setParameter(static_cast<int32_t>(id), values[id]);
      }
      if (doublePrecision) {
        got64.point(at), want64.point(at);
        ASSERT_EQ(CLAP_PROCESS_CONTINUE, processBlock(*clap.p, kBlock, &got64.inPort, &got64.outPort, events));
        vst2->process(want64.inputs, want64.outputs, kBlock);
      } else {
        got32.point(at), want32.point(at);
        ASSERT_EQ(CLAP_PROCESS_CONTINUE, processBlock(*clap.p, kBlock, &got32.inPort, &got32.outPort, events));
        vst2->process(want32.inputs, want32.outputs, kBlock);
      }
    }
    for (int ch = 0; ch < 2; ++ch) {
      if (doublePrecision)
        EXPECT_EQ(0, std::memcmp(want64.out[ch].data(), got64.out[ch].data(), kFrames * sizeof(double))) << ch;
      else
        EXPECT_EQ(0, std::memcmp(want32.out[ch].data(), got32.out[ch].data(), kFrames * sizeof(float))) << ch;
    }
  }
}

// Activation and reset each start again: the filter silent and the glide
// from its initial values, while the noise runs on.
TEST(KaltroClapProcess, ActivationAndResetStartTheFilterAndGlideAgain) {
  const std::vector<double> x = testSignal(1500, 3);
  for (bool byReset : {false, true}) {
    for (bool doublePrecision : {false, true}) {
      Seeded s(55);
      ASSERT_TRUE(s.p);
      Buffers<float> b32(x, x), r32(x, x);
      Buffers<double> b64(x, x), r64(x, x);
      for (size_t at : {size_t(0), size_t(500), size_t(1000)}) {
        if (at == 1000) {
          if (byReset) {
            s.p->plugin->reset(s.p->plugin);
          } else {
            s.p->plugin->deactivate(s.p->plugin);
            activate(*s.p, 44100.0);
          }
          std::memset(s.reference.state, 0, sizeof s.reference.state);
          s.reference.glide = reference::Glide{};
        }
        const Block block{500, doublePrecision, {{0, 0, at == 0 ? 0.9 : 0.7}}};
        const EventList events = eventsOf(block.changes);
        float values[3] = {0.5f, 0.5f, 1.0f};
        if (doublePrecision) {
          b64.point(at), r64.point(at);
          processBlock(*s.p, 500, &b64.inPort, &b64.outPort, events);
          reference::runSplit(s.reference, r64, block.frames, block.changes, values, 44100.0);
        } else {
          b32.point(at), r32.point(at);
          processBlock(*s.p, 500, &b32.inPort, &b32.outPort, events);
          reference::runSplit(s.reference, r32, block.frames, block.changes, values, 44100.0);
        }
      }
      EXPECT_EQ(r32.out[0], b32.out[0]);
      EXPECT_EQ(r64.out[1], b64.out[1]);
    }
  }
}

TEST(KaltroClapProcess, InPlaceGivesTheSameAsSeparateBuffers) {
  const std::vector<double> x = testSignal(1000, 4);
  Seeded a(9), b(9);
  Buffers<double> separate(x, x), inPlace(x, x);
  separate.point(0), inPlace.point(0);
  const EventList none;
  processBlock(*a.p, 1000, &separate.inPort, &separate.outPort, none);
  processBlock(*b.p, 1000, &inPlace.inPort, &inPlace.inPort, none);
  EXPECT_EQ(separate.out[0], inPlace.in[0]);
  EXPECT_EQ(separate.out[1], inPlace.in[1]);
}

// Events no host should send, each read as documented in clapplugin/event_points.h
// and kaltro/block_split.h: the output equals that of the reading given.
TEST(KaltroClapProcess, ReadsOddEventsAsDocumented) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const clap_event_header otherSpace{sizeof(clap_event_param_value), 10, 7, CLAP_EVENT_PARAM_VALUE, 0};
  const clap_event_header otherType{sizeof(clap_event_param_value), 10, CLAP_CORE_EVENT_SPACE_ID,
                                    CLAP_EVENT_PARAM_MOD, 0};
  const clap_event_header tooShort{sizeof(clap_event_header), 10, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  const struct {
    const char* what;
    std::vector<Change> odd;
    std::vector<clap_event_header> raw;
    std::vector<Change> readAs;
  } cases[] = {
      {"times out of order", {{0, 100, 0.2}, {0, 50, 0.9}}, {}, {{0, 100, 0.2}, {0, 100, 0.9}}},
      {"times past the block", {{2, 100, 0.3}, {2, 5000, 0.6}, {1, UINT32_MAX, 0.1}}, {},
       {{2, 100, 0.3}, {2, 255, 0.6}, {1, 255, 0.1}}},
      {"values outside [0, 1]", {{0, 10, 1.5}, {0, 20, -2.0}}, {}, {{0, 10, 1.0}, {0, 20, 0.0}}},
      {"a NaN value", {{0, 10, 0.2}, {0, 20, nan}, {0, 30, 0.4}}, {}, {{0, 10, 0.2}, {0, 30, 0.4}}},
      {"unknown ids", {{7, 10, 0.2}, {0, 20, 0.3}, {UINT32_MAX, 30, 0.9}}, {}, {{0, 20, 0.3}}},
      {"other spaces, types and sizes", {{1, 30, 0.2}}, {otherSpace, otherType, tooShort}, {{1, 30, 0.2}}},
  };
  const std::vector<double> x = testSignal(512, 5);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Seeded odd(3), plain(3);
    Buffers<float> a(x, x), b(x, x);
    for (size_t at : {size_t(0), size_t(256)}) {
      EventList oddEvents = eventsOf(at == 0 ? k.odd : std::vector<Change>{});
      if (at == 0)
        for (const clap_event_header& h : k.raw) oddEvents.raw(h);
      const EventList plainEvents = eventsOf(at == 0 ? k.readAs : std::vector<Change>{});
      a.point(at), b.point(at);
      EXPECT_EQ(CLAP_PROCESS_CONTINUE, processBlock(*odd.p, 256, &a.inPort, &a.outPort, oddEvents));
      EXPECT_EQ(CLAP_PROCESS_CONTINUE, processBlock(*plain.p, 256, &b.inPort, &b.outPort, plainEvents));
    }
    EXPECT_EQ(b.out[0], a.out[0]);
    EXPECT_EQ(b.out[1], a.out[1]);
  }
}

// Refused without a write or a read past what the host gave; the block's
// events still reach the state.
TEST(KaltroClapProcess, RefusesBlocksItCannotProcess) {
  float one[16] = {};
  float* oneChannel[1] = {one};
  float* missingChannel[2] = {one, nullptr};
  const struct {
    const char* what;
    uint32_t frames;
    uint32_t inChannels;
    float** inData;
    bool withPorts;
  } cases[] = {
      {"a frame count past INT32_MAX", 0x80000000u, 2, nullptr, true},
      {"no ports", 16, 2, nullptr, false},
      {"one channel", 16, 1, oneChannel, true},
      {"three channels", 16, 3, nullptr, true},
      {"a missing channel", 16, 2, missingChannel, true},
      {"no channel array", 16, 2, reinterpret_cast<float**>(1), true},
  };
  const std::vector<double> x = testSignal(16, 6);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Seeded s(4);
    Buffers<float> b(x, x);
    b.point(0);
    if (k.inData == reinterpret_cast<float**>(1)) b.inPort.data32 = nullptr;
    else if (k.inData) b.inPort.data32 = k.inData;
    b.inPort.channel_count = k.inChannels;
    const EventList events = eventsOf({{0, 3, 0.25}});
    EXPECT_EQ(CLAP_PROCESS_ERROR, processBlock(*s.p, k.frames, k.withPorts ? &b.inPort : nullptr,
                                               k.withPorts ? &b.outPort : nullptr, events));
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(std::vector<float>(16, -99.0f), b.out[ch]);
    double value = -1;
    s.p->params->get_value(s.p->plugin, 0, &value);
    EXPECT_EQ(k.frames == 16 ? 0.25 : 0.5, value);
  }
  Seeded s(4);
  EXPECT_EQ(CLAP_PROCESS_ERROR, s.p->plugin->process(s.p->plugin, nullptr));
  // A block of no frames needs no buffers, and no event list at all is none.
  clap_process empty{};
  EXPECT_EQ(CLAP_PROCESS_CONTINUE, s.p->plugin->process(s.p->plugin, &empty));
  // 64-bit on one side only is no 64-bit block; 32-bit buffers there still serve.
  const std::vector<double> y = testSignal(64, 7);
  Buffers<float> narrow(y, y), plain(y, y);
  Buffers<double> wide(y, y);
  narrow.point(0), plain.point(0), wide.point(0);
  narrow.inPort.data64 = wide.inPort.data64;
  Seeded mixed(8), reference(8);
  const EventList none;
  EXPECT_EQ(CLAP_PROCESS_CONTINUE, processBlock(*mixed.p, 64, &narrow.inPort, &narrow.outPort, none));
  EXPECT_EQ(CLAP_PROCESS_CONTINUE, processBlock(*reference.p, 64, &plain.inPort, &plain.outPort, none));
  EXPECT_EQ(plain.out[0], narrow.out[0]);
  EXPECT_EQ(std::vector<double>(64, -99.0), wide.out[0]);
}

}  // namespace
}  // namespace claptest
