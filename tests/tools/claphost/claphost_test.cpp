// Our CLAP host's own behaviour: the order of the events it hands over, and
// what it reads from our module and refuses to do with it (kaltro-vsthost's
// tests show its refusals of broken modules).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "claphost/clap_plugin.h"

namespace {

// Drives the host's event list and then our own module through their public calls, checking what
// is accepted and what is refused. The list test needs no module; the others go through Loaded,
// which holds a module and a plug-in made from it for one test. For audio, start fixes the rate,
// the largest block and the sample width, process must stay within them, and stop ends that until
// the next start.
TEST(ClapHostEventList, HandsEventsOverInTimeOrderKeepingTheOrderOfEqualTimes) {
  claphost::EventList events;
  const struct {
    uint32_t time;
    clap_id id;
  } added[] = {{5, 0}, {0, 1}, {5, 2}, {2, 3}, {0, 4}};
  for (const auto& a : added) events.value(a.time, a.id, 0.5);
  const clap_input_events* in = events.in();
  ASSERT_EQ(5u, in->size(in));
  const uint32_t times[] = {0, 0, 2, 5, 5};
  // Ids count the events as they were added, so 1 before 4 at time 0 and 0 before 2 at time 5 show
  // that ties keep their order.
  const clap_id ids[] = {1, 4, 3, 0, 2};
  for (uint32_t i = 0; i < 5; ++i) {
    const auto* e = reinterpret_cast<const clap_event_param_value*>(in->get(in, i));
    ASSERT_TRUE(e);
    EXPECT_EQ(times[i], e->header.time);
    EXPECT_EQ(ids[i], e->param_id);
    EXPECT_EQ(sizeof(clap_event_param_value), e->header.size);
    EXPECT_EQ(CLAP_CORE_EVENT_SPACE_ID, e->header.space_id);
    EXPECT_EQ(CLAP_EVENT_PARAM_VALUE, e->header.type);
    EXPECT_EQ(-1, e->note_id);
  }
  EXPECT_EQ(nullptr, in->get(in, 5));
  // The pointer got from in() before the clear is read again after it, so it has to keep following
  // the list.
  events.clear();
  EXPECT_EQ(0u, in->size(in));
}

struct Loaded {
  std::unique_ptr<claphost::ClapModule> module;
  std::unique_ptr<claphost::ClapPlugin> plugin;  // goes before its module
  // ASSERT_* returns from its function with a void value, which a constructor cannot do, so
  // failures are only recorded and each test checks plugin before using it.
  Loaded() {
    std::string error;
    module = claphost::ClapModule::load(KALTRO_CLAP_BINARY, error);
    EXPECT_TRUE(module) << error;
    if (module) plugin = claphost::ClapPlugin::create(*module, error);
    EXPECT_TRUE(plugin) << error;
  }
};

TEST(ClapHostPlugin, MakesAPluginByIdOrRefusesAnIdTheModuleLacks) {
  Loaded k;
  ASSERT_TRUE(k.plugin);
  std::string error;
  EXPECT_TRUE(claphost::ClapPlugin::create(*k.module, error, "com.quillmarsh.kaltro")) << error;
  EXPECT_FALSE(claphost::ClapPlugin::create(*k.module, error, "com.quillmarsh.other"));
  EXPECT_NE(std::string::npos, error.find("offers no plug-in com.quillmarsh.other")) << error;
}

TEST(ClapHostPlugin, ReadsValuesAndTextsAndMovesStateBothWays) {
  Loaded k;
  ASSERT_TRUE(k.plugin);
  claphost::ClapPlugin& p = *k.plugin;
  EXPECT_EQ(0.5, p.value(0));
  EXPECT_FALSE(p.value(7));
  EXPECT_EQ("0.699999", p.valueText(0, 0.7));
  EXPECT_FALSE(p.valueText(7, 0.7));
  EXPECT_EQ(0.25, p.textValue(1, " 0.25 "));
  EXPECT_FALSE(p.textValue(1, "abc"));
  const auto saved = p.saveState();
  ASSERT_TRUE(saved);
  ASSERT_EQ(12u, saved->size());
  std::vector<unsigned char> changed = *saved;
  // 0.125 is a power of two, so float and double hold the same value and the exact comparison
  // below works.
  const float freq = 0.125f;
  std::memcpy(changed.data(), &freq, sizeof freq);  // the first of three little-endian floats
  EXPECT_TRUE(p.loadState(changed));
  EXPECT_EQ(0.125, p.value(0));
  EXPECT_EQ(changed, p.saveState());
  // 11 of the 12 bytes: refused whole, with the state loaded before still in place.
  EXPECT_FALSE(p.loadState({changed.begin(), changed.end() - 1}));
  EXPECT_EQ(changed, p.saveState());
}

TEST(ClapHostPlugin, RefusesActivationsAndBlocksOutsideWhatItStarted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double rate;
    uint32_t maxBlock;
  } refused[] = {{0.0, 512}, {-44100.0, 512}, {nan, 512}, {INFINITY, 512}, {44100.0, 0}, {44100.0, 0x80000000u}};
  // NaN fails every ordered comparison, so a bare rate <= 0 check would pass it; 0x80000000 is
  // 2^31, one more than a signed 32-bit integer holds.
  for (const auto& r : refused) {
    Loaded k;
    ASSERT_TRUE(k.plugin);
    std::string error;
    EXPECT_FALSE(k.plugin->start(r.rate, r.maxBlock, false, error)) << r.rate << " " << r.maxBlock;
    EXPECT_NE("", error);
  }
  Loaded k;
  ASSERT_TRUE(k.plugin);
  std::vector<float> l(64), r(64);
  std::vector<double> l64(64), r64(64);
  float* in32[] = {l.data(), r.data()};
  double* in64[] = {l64.data(), r64.data()};
  const claphost::EventList none;
  EXPECT_FALSE(k.plugin->process(in32, in32, 64, none));  // not started
  std::string error;
  ASSERT_TRUE(k.plugin->start(44100.0, 64, false, error)) << error;
  EXPECT_FALSE(k.plugin->process(in64, in64, 64, none));  // started for 32-bit samples
  EXPECT_FALSE(k.plugin->process(in32, in32, 0, none));
  EXPECT_FALSE(k.plugin->process(in32, in32, 65, none));
  EXPECT_TRUE(k.plugin->process(in32, in32, 64, none));
  k.plugin->stop();
  EXPECT_FALSE(k.plugin->process(in32, in32, 64, none));
  // The same plug-in starts again after stop, now for 64-bit samples.
  ASSERT_TRUE(k.plugin->start(48000.0, 64, true, error)) << error;
  EXPECT_TRUE(k.plugin->process(in64, in64, 64, none));
}

}  // namespace
