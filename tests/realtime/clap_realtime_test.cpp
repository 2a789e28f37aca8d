// The built CLAP plug-in's processing calls, in both sample sizes, make no
// allocation, free or mutex lock: from an instance's first call, through
// mid-block events, odd events, every block size, in-place buffers, refused
// blocks and NaN input; nor does a flush of events.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "clap_host.h"
#include "realtime_guard.h"

namespace {

using claptest::EventList;
using kaltro_realtime::Calls;
using kaltro_realtime::callsDuring;

// The guard must see what the plug-in itself calls, or zero proves nothing:
// making an instance allocates it inside the plug-in.
TEST(ClapRealtimeGuard, CountsCallsMadeInsideTheLoadedPlugin) {
  claptest::factory();  // loaded outside the count
  std::unique_ptr<claptest::Plugin> p;
  const Calls making = callsDuring([&] { p = claptest::createPlugin(); });
  EXPECT_GE(making.news, 2);  // ours and the plug-in's
}

struct Step {
  const char* what;
  uint32_t frames;
  bool doublePrecision;
  bool inPlace;
  bool noPorts;
  float poison;  // 0, or a value for input sample 0
  std::vector<std::pair<uint32_t, double>> freq;  // events for Freq: time, value
};

TEST(ClapRealtime, ProcessAndFlushMakeNoAllocationFreeOrLock) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Step steps[] = {
      {"the first call", 512, false, false, false, 0, {}},
      {"events at 0", 512, false, false, false, 0, {{0, 0.9}}},
      {"mid-block events", 512, true, false, false, 0, {{0, 0.2}, {100, 0.7}, {100, 0.3}, {511, 1.0}}},
      {"odd events", 256, false, false, false, 0, {{300, 0.4}, {10, nan}, {5, -3.0}}},
      {"one frame", 1, true, false, false, 0, {{0, 0.6}}},
      {"no frames", 0, false, false, true, 0, {{0, 0.1}}},
      {"in place", 4096, false, true, false, 0, {}},
      {"refused", 64, false, false, true, 0, {{3, 0.5}}},
      {"NaN input", 300, true, false, false, std::numeric_limits<float>::quiet_NaN(), {}},
      {"after NaN", 300, false, false, false, 0, {}},
  };
  auto p = claptest::createPlugin();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->plugin->activate(p->plugin, 48000.0, 1, 4096));
  ASSERT_TRUE(p->plugin->start_processing(p->plugin));
  std::vector<float> in32[2], out32[2];
  std::vector<double> in64[2], out64[2];
  for (int ch = 0; ch < 2; ++ch) {
    in32[ch].resize(4096), out32[ch].resize(4096), in64[ch].resize(4096), out64[ch].resize(4096);
    for (int i = 0; i < 4096; ++i) in64[ch][i] = in32[ch][i] = static_cast<float>(0.8 * std::sin(0.01 * i + ch));
  }
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    float* i32[2] = {in32[0].data(), in32[1].data()};
    float* o32[2] = {out32[0].data(), out32[1].data()};
    double* i64[2] = {in64[0].data(), in64[1].data()};
    double* o64[2] = {out64[0].data(), out64[1].data()};
    if (s.poison != 0) i32[0][0] = s.poison, i64[0][0] = s.poison;
    clap_audio_buffer in{}, out{};
    in.channel_count = out.channel_count = 2;
    if (s.doublePrecision)
      in.data64 = i64, out.data64 = s.inPlace ? i64 : o64;
    else
      in.data32 = i32, out.data32 = s.inPlace ? i32 : o32;
    EventList events;
    for (const auto& [time, value] : s.freq) events.value(time, 0, value);
    clap_process process{};
    process.frames_count = s.frames;
    process.audio_inputs = s.noPorts ? nullptr : &in;
    process.audio_outputs = s.noPorts ? nullptr : &out;
    process.audio_inputs_count = process.audio_outputs_count = s.noPorts ? 0 : 1;
    process.in_events = events.in();
    const Calls calls = callsDuring([&] { p->plugin->process(p->plugin, &process); });
    EXPECT_EQ(0, calls.total()) << calls.describe();
  }
  p->plugin->stop_processing(p->plugin);
  EventList events;
  events.value(0, 1, 0.3);
  events.value(0, 2, nan);
  const Calls flushing = callsDuring([&] { p->params->flush(p->plugin, events.in(), nullptr); });
  EXPECT_EQ(0, flushing.total()) << flushing.describe();
}

}  // namespace
