// What is CLAP's own in what the module tells a host: its entry and
// factory, the descriptor, the ports and latency, the parameters' ids,
// flags and ranges, texts in the host's buffers, the flush, and streams that
// move few bytes or fail. What every stereo form shares is
// tests/stereo_forms'.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "clap_host.h"

namespace claptest {
namespace {

// A double, as event values and the text functions take one. The state test makes its own float
// NaN, because there the four bytes themselves are compared.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Three floats in parameter order, four bytes apiece, with no header or version. 0.5f, for
// instance, gives the bytes 00 00 00 3F.
std::vector<unsigned char> chunkOf(const float (&values)[3]) {
  std::vector<unsigned char> bytes(12);
  std::memcpy(bytes.data(), values, 12);  // every build is little-endian
  return bytes;
}

// EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value. After a
// failed save the caller still gets whatever bytes were written, and the failure is on record.
std::vector<unsigned char> stateOf(Plugin& p) {
  OutStream out;
  EXPECT_TRUE(p.state->save(p.plugin, &out.stream));
  return out.bytes;
}

TEST(KaltroClapEntry, OffersOneKaltroEffect) {
  EXPECT_TRUE(clap_version_is_compatible(entry().clap_version));
  EXPECT_EQ(nullptr, entry().get_factory("clap.no-such-factory"));
  ASSERT_EQ(1u, factory().get_plugin_count(&factory()));
  EXPECT_EQ(nullptr, factory().get_plugin_descriptor(&factory(), 1));
  const clap_plugin_descriptor* d = factory().get_plugin_descriptor(&factory(), 0);
  ASSERT_TRUE(d);
  EXPECT_STREQ("com.quillmarsh.kaltro", d->id);
  EXPECT_STREQ("Kaltro", d->name);
  EXPECT_STREQ("quillmarsh", d->vendor);
  EXPECT_STREQ("1.0.0", d->version);
  EXPECT_NE(std::string(), d->description);
  std::vector<std::string> features;
  // The list ends at a null pointer. Comparing whole vectors pins the order as well, and an extra
  // feature fails.
  for (const char* const* f = d->features; *f; ++f) features.push_back(*f);
  EXPECT_EQ((std::vector<std::string>{"audio-effect", "filter", "stereo"}), features);
  // The version is filled in so that it cannot be the cause of the refusals below. The host's
  // callbacks stay null.
  clap_host host{};
  host.clap_version = CLAP_VERSION;
  EXPECT_EQ(nullptr, factory().create_plugin(&factory(), &host, "com.quillmarsh.other"));
  EXPECT_EQ(nullptr, factory().create_plugin(&factory(), &host, nullptr));
  // The id is a good one here, which leaves the null host as the reason for refusal.
  EXPECT_EQ(nullptr, factory().create_plugin(&factory(), nullptr, d->id));
  auto p = createPlugin();
  ASSERT_TRUE(p);
  // Compares addresses: the instance has to point at the factory's own descriptor, not at an equal
  // copy.
  EXPECT_EQ(d, p->plugin->desc);
  EXPECT_EQ(nullptr, p->plugin->get_extension(p->plugin, "clap.no-such-extension"));
}

TEST(KaltroClapPorts, AreOneStereoPairInPlaceInEitherSize) {
  auto p = createPlugin();
  ASSERT_TRUE(p && p->ports && p->latency);
  EXPECT_EQ(0u, p->latency->get(p->plugin));
  for (bool input : {true, false}) {
    ASSERT_EQ(1u, p->ports->count(p->plugin, input));
    clap_audio_port_info info{};
    ASSERT_TRUE(p->ports->get(p->plugin, 0, input, &info));
    EXPECT_EQ(0u, info.id);
    EXPECT_EQ(2u, info.channel_count);
    // An exact match, so an added flag fails too. Without the flag for a common sample size, input
    // and output may arrive in different widths, a case the process tests cover.
    EXPECT_EQ(uint32_t(CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS), info.flags);
    EXPECT_STREQ(CLAP_PORT_STEREO, info.port_type);
    // The field names the id of the partner port on the other side. Both ports have id 0, so input
    // 0 and output 0 may share one buffer.
    EXPECT_EQ(0u, info.in_place_pair);
    EXPECT_FALSE(p->ports->get(p->plugin, 1, input, &info));
  }
}

TEST(KaltroClapParams, AreThreeAutomatableUnitValues) {
  auto p = createPlugin();
  ASSERT_TRUE(p && p->params);
  ASSERT_EQ(3u, p->params->count(p->plugin));
  for (uint32_t i = 0; i < 3; ++i) {
    clap_param_info info{};
    ASSERT_TRUE(p->params->get_info(p->plugin, i, &info));
    EXPECT_EQ(i, info.id);
    EXPECT_EQ(uint32_t(CLAP_PARAM_IS_AUTOMATABLE), info.flags);
    EXPECT_EQ(0.0, info.min_value);
    EXPECT_EQ(1.0, info.max_value);
  }
  double value;
  EXPECT_FALSE(p->params->get_value(p->plugin, 3, &value));
}

// A short buffer takes what fits, terminated, and nothing past it; a null
// text gives no value.
TEST(KaltroClapParams, TextsFitTheHostsBufferAndANullOneGivesNoValue) {
  auto p = createPlugin();
  ASSERT_TRUE(p);
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  ASSERT_TRUE(p->params->value_to_text(p->plugin, 0, 0.7, small, 4));
  EXPECT_STREQ("0.6", small);
  EXPECT_EQ('x', small[4]);
  EXPECT_FALSE(p->params->value_to_text(p->plugin, 0, 0.7, small, 0));
  double value = -1.0;
  EXPECT_FALSE(p->params->text_to_value(p->plugin, 1, nullptr, &value));
}

// Outside processing: the last value of each parameter, pinned; the rest
// as for a block.
TEST(KaltroClapParams, FlushAppliesEventsWhileNotProcessing) {
  auto p = createPlugin();
  ASSERT_TRUE(p);
  EventList events;
  // Arguments are offset, id, value. Parameter 0 gets 0.25 and then 0.75, and the later event
  // wins. Parameter 1 gets 2.0, which is pinned to 1.0. The NaN leaves parameter 2 at its default
  // of 1.0.
  events.value(0, 0, 0.25);
  events.value(9, 0, 0.75);
  events.value(3, 1, 2.0);
  events.value(0, 2, kNaN);
  events.value(0, 7, 0.1);
  // The type is that of a value event but the event space is 1, not the core space, so it must be
  // passed over.
  events.raw({sizeof(clap_event_param_value), 0, 1, CLAP_EVENT_PARAM_VALUE, 0});
  p->params->flush(p->plugin, events.in(), nullptr);
  const double want[] = {0.75, 1.0, 1.0};
  for (clap_id id = 0; id < 3; ++id) {
    double value = -1;
    ASSERT_TRUE(p->params->get_value(p->plugin, id, &value));
    EXPECT_EQ(want[id], value) << id;
  }
  p->params->flush(p->plugin, nullptr, nullptr);
  // Its function pointers are null as well, so flush has to check them before asking for the event
  // count. Parameter 0 must still be 0.75 after both calls.
  clap_input_events empty{};
  p->params->flush(p->plugin, &empty, nullptr);
  double value = -1;
  p->params->get_value(p->plugin, 0, &value);
  EXPECT_EQ(0.75, value);
}

// Streams that move a byte at a time are read and written whole; one that
// ends early or fails is refused and changes nothing.
TEST(KaltroClapState, TakesPartialTransfersAndRefusesShortOrFailingStreams) {
  const float kept[3] = {0.1f, 0.2f, 0.3f}, offered[3] = {0.9f, 0.8f, 0.7f};
  const struct {
    const char* what;
    size_t length;
    uint64_t chunk;
    bool failAtEnd;
    bool accepted;
  } cases[] = {
      {"a byte at a time", 12, 1, false, true},
      {"longer, 5 bytes at a time", 16, 5, false, true},
      {"failing", 8, 3, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto p = createPlugin();
    ASSERT_TRUE(p);
    InStream first{chunkOf(kept)};
    ASSERT_TRUE(p->state->load(p->plugin, &first.stream));
    std::vector<unsigned char> bytes = chunkOf(offered);
    bytes.resize(k.length, 0);
    InStream in{bytes, k.chunk, k.failAtEnd};
    EXPECT_EQ(k.accepted, p->state->load(p->plugin, &in.stream));
    EXPECT_EQ(chunkOf(k.accepted ? offered : kept), stateOf(*p));
  }
  auto p = createPlugin();
  OutStream slow;
  slow.chunk = 1;
  ASSERT_TRUE(p->state->save(p->plugin, &slow.stream));
  const float defaults[3] = {0.5f, 0.5f, 1.0f};
  EXPECT_EQ(chunkOf(defaults), slow.bytes);
  OutStream failing;
  failing.fail = true;
  EXPECT_FALSE(p->state->save(p->plugin, &failing.stream));
  EXPECT_FALSE(p->state->save(p->plugin, nullptr));
  EXPECT_FALSE(p->state->load(p->plugin, nullptr));
}

}  // namespace
}  // namespace claptest
