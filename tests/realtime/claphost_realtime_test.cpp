// Our CLAP host's blocks, as the renderer and the benchmark drive them, make
// no allocation, free or mutex lock: the process call in either precision,
// with an event list refilled each block to a size it has held before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "claphost/clap_plugin.h"
#include "realtime_guard.h"

namespace {

using kaltro_realtime::Calls;
using kaltro_realtime::callsDuring;

template <typename Sample>
Calls blocksThrough(claphost::ClapPlugin& plugin, claphost::EventList& events) {
  std::vector<Sample> in[2] = {std::vector<Sample>(512, Sample(0.25)), std::vector<Sample>(512, Sample(-0.5))};
  std::vector<Sample> out[2] = {std::vector<Sample>(512), std::vector<Sample>(512)};
  Sample* inputs[] = {in[0].data(), in[1].data()};
  Sample* outputs[] = {out[0].data(), out[1].data()};
  events.value(0, 0, 0.0);  // the list's size reached once before the watch
  events.value(0, 1, 0.0);
  events.value(0, 2, 0.0);
  bool processed = true;
  const Calls calls = callsDuring([&] {
    for (uint32_t block = 0; block < 40; ++block) {
      events.clear();
      events.value(0, 0, block / 40.0);
      events.value(block % 7, 1, 0.9);
      events.value(0, 2, 0.8);
      processed = plugin.process(inputs, outputs, block % 5 == 4 ? 511 : 512, events) && processed;
    }
  });
  EXPECT_TRUE(processed);
  return calls;
}

TEST(ClapHostRealtime, BlocksMakeNoAllocationFreeOrLock) {
  for (bool doublePrecision : {false, true}) {
    SCOPED_TRACE(doublePrecision ? "64-bit" : "32-bit");
    std::string error;
    auto module = claphost::ClapModule::load(KALTRO_CLAP_BINARY, error);
    ASSERT_TRUE(module) << error;
    auto plugin = claphost::ClapPlugin::create(*module, error);
    ASSERT_TRUE(plugin) << error;
    ASSERT_TRUE(plugin->start(44100.0, 512, doublePrecision, error)) << error;
    claphost::EventList events;
    const Calls calls =
        doublePrecision ? blocksThrough<double>(*plugin, events) : blocksThrough<float>(*plugin, events);
    EXPECT_EQ(0, calls.total()) << calls.describe();
  }
}

}  // namespace
