// What is VST 3's own in processing: points at or past a block's ends, a
// host's pair of points at a block's first frame and one past its last,
// queues no host should send, the silence flags, and blocks the processor
// refuses. What every stereo form shares is tests/stereo_forms'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "form_support.h"
#include "vst2_form.h"
#include "vst3_form.h"
#include "vst3host/memory_stream.h"
#include "vst3host/parameter_changes.h"

namespace vst3test {
namespace {

using stereo_forms::rampAt;
using stereo_forms::Seeded;
using stereo_forms::StereoSamples;
using stereo_forms::testSignal;
using stereo_forms::Vst3Form;

template <typename Sample>
struct Buses {
  v3_audio_bus_buffers in{}, out{};
  explicit Buses(StereoSamples<Sample>& b) {
    in.num_channels = out.num_channels = 2;
    if constexpr (sizeof(Sample) == 4)
      in.channel_buffers_32 = b.inputs, out.channel_buffers_32 = b.outputs;
    else
      in.channel_buffers_64 = b.inputs, out.channel_buffers_64 = b.outputs;
  }
};

// A null in or out becomes zero buses on that side. The fields not set here stay zero, so there
// are no events, output parameters or context. The result is returned unchecked, since each caller
// has its own expectation of it.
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

// Each block in turn, the values carried on from the one before: a point
// before the first frame reads as at it, one past the last as at that.
TEST(KaltroVst3Process, ReadsPointsOutsideABlockAtItsEnds) {
  const std::vector<stereo_forms::Block> blocks = {
      {512, false, {{0, 0, 0.5}, {0, 512, 0.8}}},  // a host's pair, 0 and one past the end: one call
      {256, false, {{0, 0, 0.7}, {0, 256, 0.4}, {1, 0, 0.8}, {1, 128, 0.6}, {1, 256, 0.1}}},
      {200, true, {{0, -5, 0.3}, {1, 199, 0.5}, {2, 5000, 0.9}}},
      {1, false, {{0, 0, 0.4}, {0, 1, 0.7}}},  // one frame: the last point
      {0, false, {{1, 0, 0.1}, {1, 1, 0.6}}},  // none: the glide moves
      {64, true, {}},
  };
  stereo_forms::expectReferenceBits<Vst3Form>(blocks, 44100.0, 77);
}

// A host that never splits a block describes a ramp across it as the
// block's first value at 0 and the next block's at its length, which the
// VST 2 plug-in's block is given before it: the same sound, in both sizes.
TEST(KaltroVst3Process, AHostsPairOfPointsGlidesAsTheVst2PluginDoes) {
  constexpr int kFrames = 4096;
  constexpr int kBlocks[] = {256, 1, 97, 512, 2, 130};
  const std::vector<double> l = testSignal(kFrames, 5), r = testSignal(kFrames, 6);
  for (bool doublePrecision : {false, true}) {
    SCOPED_TRACE(doublePrecision ? "64-bit" : "32-bit");
    std::srand(91);
    Vst3Form vst3(48000.0);
    std::srand(91);
    stereo_forms::Vst2Form vst2(48000.0);
    StereoSamples<float> got32(l, r), want32(l, r);
    StereoSamples<double> got64(l, r), want64(l, r);
    for (int at = 0, k = 0; at < kFrames; ++k) {
      const int block = std::min(kBlocks[k % std::size(kBlocks)], kFrames - at);
      std::vector<stereo_forms::Change> pairs;
      for (int id = 0; id < 3; ++id) {
        pairs.push_back({id, 0, rampAt(id, at, kFrames)});
        pairs.push_back({id, block, rampAt(id, at + block, kFrames)});
        vst2.set(id, rampAt(id, at + block, kFrames));
      }
      got32.pointAt(at), want32.pointAt(at), got64.pointAt(at), want64.pointAt(at);
      if (doublePrecision) {
        ASSERT_TRUE(vst3.process(got64.inputs, got64.outputs, block, pairs));
        ASSERT_TRUE(vst2.process(want64.inputs, want64.outputs, block));
      } else {
        ASSERT_TRUE(vst3.process(got32.inputs, got32.outputs, block, pairs));
        ASSERT_TRUE(vst2.process(want32.inputs, want32.outputs, block));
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
    Seeded<Vst3Form> odd(3), plain(3);
    StereoSamples<float> a(x, x), b(x, x);
    for (size_t at : {size_t(0), size_t(256)}) {
      vst3host::ParameterChanges oddChanges(at == 0 ? k.odd : std::vector<vst3host::QueueSpec>{});
      vst3host::ParameterChanges plainChanges(at == 0 ? k.readAs : std::vector<vst3host::QueueSpec>{});
      a.pointAt(at), b.pointAt(at);
      Buses<float> aBuses(a), bBuses(b);
      EXPECT_EQ(V3_OK, processBlock(odd.form->processor(), 256, false, &aBuses.in, &aBuses.out, oddChanges.pointer()));
      EXPECT_EQ(V3_OK,
                processBlock(plain.form->processor(), 256, false, &bBuses.in, &bBuses.out, plainChanges.pointer()));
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
    Seeded<Vst3Form> s(8);
    const std::vector<double> x = k.silentInput ? std::vector<double>(256, 0.0) : testSignal(256, 2);
    StereoSamples<float> b32(x, x);
    StereoSamples<double> b64(x, x);
    uint64_t flags = ~uint64_t{0};
    for (int block = 0; block < 2; ++block) {  // the second block starts at Output 0
      if (block == 1) b32.pointAt(128), b64.pointAt(128);
      Buses<float> buses32(b32);
      Buses<double> buses64(b64);
      v3_audio_bus_buffers* in = k.doublePrecision ? &buses64.in : &buses32.in;
      v3_audio_bus_buffers* out = k.doublePrecision ? &buses64.out : &buses32.out;
      vst3host::ParameterChanges changes({{2, {{0, k.output}}}});
      out->channel_silence_bitset = ~uint64_t{0};
      ASSERT_EQ(V3_OK, processBlock(s.form->processor(), 128, k.doublePrecision, in, out, changes.pointer()));
      flags = out->channel_silence_bitset;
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
// parameter changes still reach the state where its sample size and frame
// count can be read. Missing buses or channels are the stereo forms'.
TEST(KaltroVst3Process, RefusesBlocksItCannotProcess) {
  float one[16] = {};
  float* oneChannel[1] = {one};
  const struct {
    const char* what;
    int32_t sampleSize;
    int32_t frames;
    int32_t inChannels;
    bool noChannelArray;
  } cases[] = {
      {"unknown sample size", 2, 16, 2, false},
      {"negative frame count", V3_SAMPLE_32, -1, 2, false},
      {"one channel", V3_SAMPLE_32, 16, 1, false},
      {"no channel array", V3_SAMPLE_32, 16, 2, true},
  };
  const std::vector<double> x = testSignal(16, 6);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Seeded<Vst3Form> s(4);
    StereoSamples<float> b(x, x);
    Buses<float> buses(b);
    buses.in.num_channels = k.inChannels;
    if (k.inChannels == 1) buses.in.channel_buffers_32 = oneChannel;
    if (k.noChannelArray) buses.in.channel_buffers_32 = nullptr;
    vst3host::ParameterChanges changes({{0, {{3, 0.25}}}});
    v3_process_data data{};
    data.symbolic_sample_size = k.sampleSize;
    data.nframes = k.frames;
    data.num_input_buses = data.num_output_buses = 1;
    data.inputs = &buses.in;
    data.outputs = &buses.out;
    data.input_params = changes.pointer();
    Processor& p = s.form->processor();
    EXPECT_EQ(V3_INVALID_ARG, p.audio->proc.process(p.audio.object, &data));
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(std::vector<float>(16, -99.0f), b.out[ch]);
    const bool read = k.sampleSize == V3_SAMPLE_32 && k.frames >= 0;
    EXPECT_EQ(read ? 0.25f : 0.5f, stereo_forms::valuesOf(s.form->saveState())[0]);
  }
  Seeded<Vst3Form> s(4);
  Processor& p = s.form->processor();
  EXPECT_EQ(V3_INVALID_ARG, p.audio->proc.process(p.audio.object, nullptr));
  // A block of no frames needs no buffers: the host's way of passing changes.
  EXPECT_EQ(V3_OK, processBlock(p, 0, false, nullptr, nullptr, nullptr));
  EXPECT_EQ(V3_INVALID_ARG, p.audio->proc.setup_processing(p.audio.object, nullptr));
  v3_process_setup unknownSize{V3_REALTIME, 2, 512, 44100.0};
  EXPECT_EQ(V3_INVALID_ARG, p.audio->proc.setup_processing(p.audio.object, &unknownSize));
}

}  // namespace
}  // namespace vst3test
