// What is CLAP's own in processing: events no host should send, and blocks
// the plug-in refuses or takes in one sample size only. What every stereo
// form shares is tests/stereo_forms'.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "clap_form.h"
#include "clap_host.h"
#include "form_support.h"

namespace claptest {
namespace {

using stereo_forms::ClapForm;
using stereo_forms::Seeded;
using stereo_forms::StereoSamples;
using stereo_forms::testSignal;

// Initialisers read id, offset, value: {0, 100, 0.8} sets parameter 0 to 0.8 at frame 100 of its
// block.
struct Change {
  clap_id id;
  uint32_t offset;
  double value;
};

template <typename Sample>
struct Ports {
  clap_audio_buffer in{}, out{};
  explicit Ports(StereoSamples<Sample>& b) {
    in.channel_count = out.channel_count = 2;
    if constexpr (sizeof(Sample) == 4)
      in.data32 = b.inputs, out.data32 = b.outputs;
    else
      in.data64 = b.inputs, out.data64 = b.outputs;
  }
};

// Swaps id and offset into the order EventList takes and keeps the events in the order given,
// without sorting. The test of odd events needs times that run backwards to arrive that way.
EventList eventsOf(const std::vector<Change>& changes) {
  EventList events;
  for (const Change& c : changes) events.value(c.offset, c.id, c.value);
  return events;
}

// A null port is passed on as a port count of zero. Fields not set here, such as the output events
// and the transport, stay null. The event list must outlive the call, since only a pointer to it
// is passed.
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
    Seeded<ClapForm> odd(3), plain(3);
    StereoSamples<float> a(x, x), b(x, x);
    for (size_t at : {size_t(0), size_t(256)}) {
      EventList oddEvents = eventsOf(at == 0 ? k.odd : std::vector<Change>{});
      if (at == 0)
        for (const clap_event_header& h : k.raw) oddEvents.raw(h);
      const EventList plainEvents = eventsOf(at == 0 ? k.readAs : std::vector<Change>{});
      a.pointAt(at), b.pointAt(at);
      Ports<float> aPorts(a), bPorts(b);
      EXPECT_EQ(CLAP_PROCESS_CONTINUE, processBlock(odd.form->plugin(), 256, &aPorts.in, &aPorts.out, oddEvents));
      EXPECT_EQ(CLAP_PROCESS_CONTINUE, processBlock(plain.form->plugin(), 256, &bPorts.in, &bPorts.out, plainEvents));
    }
    EXPECT_EQ(b.out[0], a.out[0]);
    EXPECT_EQ(b.out[1], a.out[1]);
  }
}

// Refused without a write or a read past what the host gave; the block's
// events still reach the state. Missing ports or channels are the stereo
// forms'.
TEST(KaltroClapProcess, RefusesBlocksItCannotProcess) {
  float one[16] = {};
  float* oneChannel[1] = {one};
  const struct {
    const char* what;
    uint32_t frames;
    uint32_t inChannels;
    bool noChannelArray;
  } cases[] = {
      {"a frame count past INT32_MAX", 0x80000000u, 2, false},
      {"one channel", 16, 1, false},
      {"three channels", 16, 3, false},
      {"no channel array", 16, 2, true},
  };
  const std::vector<double> x = testSignal(16, 6);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Seeded<ClapForm> s(4);
    StereoSamples<float> b(x, x);
    Ports<float> ports(b);
    ports.in.channel_count = k.inChannels;
    if (k.inChannels == 1) ports.in.data32 = oneChannel;
    if (k.noChannelArray) ports.in.data32 = nullptr;
    Plugin& p = s.form->plugin();
    EXPECT_EQ(CLAP_PROCESS_ERROR, processBlock(p, k.frames, &ports.in, &ports.out, eventsOf({{0, 3, 0.25}})));
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(std::vector<float>(16, -99.0f), b.out[ch]);
    EXPECT_EQ(k.frames == 16 ? 0.25 : 0.5, s.form->value(0));
  }
  Seeded<ClapForm> s(4);
  Plugin& p = s.form->plugin();
  EXPECT_EQ(CLAP_PROCESS_ERROR, p.plugin->process(p.plugin, nullptr));
  // A block of no frames needs no buffers, and no event list at all is none.
  clap_process empty{};
  EXPECT_EQ(CLAP_PROCESS_CONTINUE, p.plugin->process(p.plugin, &empty));
  // 64-bit on one side only is no 64-bit block; 32-bit buffers there still serve.
  const std::vector<double> y = testSignal(64, 7);
  StereoSamples<float> narrow(y, y), plain(y, y);
  StereoSamples<double> wide(y, y);
  Ports<float> narrowPorts(narrow), plainPorts(plain);
  Ports<double> widePorts(wide);
  narrowPorts.in.data64 = widePorts.in.data64;
  Seeded<ClapForm> mixed(8), reference(8);
  const EventList none;
  EXPECT_EQ(CLAP_PROCESS_CONTINUE, processBlock(mixed.form->plugin(), 64, &narrowPorts.in, &narrowPorts.out, none));
  EXPECT_EQ(CLAP_PROCESS_CONTINUE, processBlock(reference.form->plugin(), 64, &plainPorts.in, &plainPorts.out, none));
  EXPECT_EQ(plain.out[0], narrow.out[0]);
  EXPECT_EQ(std::vector<double>(64, -99.0), wide.out[0]);
}

}  // namespace
}  // namespace claptest
