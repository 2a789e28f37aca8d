// What is VST 3's own in the controller's parameters and texts and in the
// state both classes read: the parameters' ids, steps and flags, UTF-16
// texts, values a host sets on the controller, and streams that move few
// bytes or fail. What every stereo form shares is tests/stereo_forms'.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "vst3host/memory_stream.h"
#include "vst3_host.h"

namespace vst3test {
namespace {

// Taking a reference to an array of three makes the compiler refuse any other length. The bytes
// are copied as they are, so a NaN or a negative zero survives.
std::vector<unsigned char> chunkOf(const float (&values)[3]) {
  std::vector<unsigned char> bytes(12);
  std::memcpy(bytes.data(), values, 12);  // every build is little-endian
  return bytes;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failure
// the caller gets whatever bytes had been written.
std::vector<unsigned char> stateOf(Processor& p) {
  vst3host::MemoryStream stream;
  EXPECT_EQ(V3_OK, p.component->comp.get_state(p.component.object, stream.pointer()));
  return stream.bytes;
}

TEST(KaltroVst3Controller, DescribesThreeContinuousAutomatableParameters) {
  auto c = createController();
  ASSERT_TRUE(c);
  auto& ctrl = (**c).ctrl;
  ASSERT_EQ(3, ctrl.get_parameter_count(c->object));
  for (int i = 0; i < 3; ++i) {
    v3_param_info info;
    ASSERT_EQ(V3_OK, ctrl.get_parameter_info(c->object, i, &info));
    EXPECT_EQ(static_cast<v3_param_id>(i), info.param_id);
    EXPECT_EQ(0, info.step_count);
    EXPECT_EQ(V3_PARAM_CAN_AUTOMATE, info.flags);
  }
  EXPECT_EQ(V3_INVALID_ARG, ctrl.get_parameter_info(c->object, 0, nullptr));
}

// A text of no parameter is an invalid argument; one that is not ASCII or
// not terminated within a string's 128 units gives no value.
TEST(KaltroVst3Controller, RefusesTextsOfNoParameterOrNotAsciiOrNotTerminated) {
  auto c = createController();
  ASSERT_TRUE(c);
  auto& ctrl = (**c).ctrl;
  v3_str_128 text;
  EXPECT_EQ(V3_INVALID_ARG, ctrl.get_parameter_string_for_value(c->object, 3, 0.5, text));
  std::vector<int16_t> half = {'0', '.', '5', 0};
  std::vector<int16_t> nonAscii = {'0', '.', 0x00B5, 0};
  std::vector<int16_t> unterminated(300, '1');
  double value = 0;
  EXPECT_EQ(V3_INVALID_ARG, ctrl.get_parameter_value_for_string(c->object, 3, half.data(), &value));
  EXPECT_NE(V3_OK, ctrl.get_parameter_value_for_string(c->object, 0, nonAscii.data(), &value));
  EXPECT_NE(V3_OK, ctrl.get_parameter_value_for_string(c->object, 0, unterminated.data(), &value));
}

// Too large a value is pinned and still reported as V3_OK: 2.0 reads back as 1.0. A NaN is refused
// and leaves the earlier 0.25 in place, unlike in a restored state, where it is kept.
TEST(KaltroVst3Controller, PinsSetValuesAndRefusesNaNAndUnknownIds) {
  auto c = createController();
  ASSERT_TRUE(c);
  auto& ctrl = (**c).ctrl;
  EXPECT_EQ(V3_OK, ctrl.set_parameter_normalised(c->object, 0, 0.25));
  EXPECT_EQ(0.25, ctrl.get_parameter_normalised(c->object, 0));
  EXPECT_EQ(V3_OK, ctrl.set_parameter_normalised(c->object, 1, 2.0));
  EXPECT_EQ(1.0, ctrl.get_parameter_normalised(c->object, 1));
  EXPECT_EQ(V3_INVALID_ARG, ctrl.set_parameter_normalised(c->object, 0, std::nan("")));
  EXPECT_EQ(0.25, ctrl.get_parameter_normalised(c->object, 0));
  EXPECT_EQ(V3_INVALID_ARG, ctrl.set_parameter_normalised(c->object, 3, 0.5));
}

TEST(KaltroVst3State, ReadsAndWritesThroughStreamsThatMoveFewBytesPerCall) {
  auto p = createProcessor();
  ASSERT_TRUE(p);
  const float values[3] = {0.1f, 0.2f, 0.3f};
  vst3host::MemoryStream in(chunkOf(values));
  // Twelve bytes at 5 per call arrive as 5, 5 and 2, which splits floats between calls; the reader
  // must go on until it has them all.
  in.mostPerCall = 5;
  ASSERT_EQ(V3_OK, p->component->comp.set_state(p->component.object, in.pointer()));
  vst3host::MemoryStream out;
  out.mostPerCall = 1;
  ASSERT_EQ(V3_OK, p->component->comp.get_state(p->component.object, out.pointer()));
  EXPECT_EQ(chunkOf(values), out.bytes);
}

// A stream that gives less than 12 bytes a few at a time, or fails, is
// refused and changes nothing.
TEST(KaltroVst3State, RefusesShortOrFailingStreamsAndKeepsTheValues) {
  const float kept[3] = {0.1f, 0.2f, 0.3f}, offered[3] = {0.9f, 0.8f, 0.7f};
  const struct {
    const char* what;
    size_t bytes;
    int callsBeforeFailure;
    int32_t mostPerCall;
  } cases[] = {
      {"11 bytes, 4 per call", 11, -1, 4},
      {"fails at once", 12, 0, INT32_MAX},
      {"fails after 8 of 12 bytes", 12, 2, 4},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto p = createProcessor();
    auto c = createController();
    ASSERT_TRUE(p && c);
    vst3host::MemoryStream first(chunkOf(kept)), firstToController(chunkOf(kept));
    ASSERT_EQ(V3_OK, p->component->comp.set_state(p->component.object, first.pointer()));
    ASSERT_EQ(V3_OK, (**c).ctrl.set_component_state(c->object, firstToController.pointer()));

    std::vector<unsigned char> bytes = chunkOf(offered);
    bytes.resize(k.bytes);
    vst3host::MemoryStream bad(bytes), badToController(bytes);
    bad.callsBeforeFailure = badToController.callsBeforeFailure = k.callsBeforeFailure;
    bad.mostPerCall = badToController.mostPerCall = k.mostPerCall;
    EXPECT_NE(V3_OK, p->component->comp.set_state(p->component.object, bad.pointer()));
    EXPECT_NE(V3_OK, (**c).ctrl.set_component_state(c->object, badToController.pointer()));
    EXPECT_EQ(chunkOf(kept), stateOf(*p));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kept[i], (**c).ctrl.get_parameter_normalised(c->object, i));
  }
  auto p = createProcessor();
  ASSERT_TRUE(p);
  EXPECT_NE(V3_OK, p->component->comp.set_state(p->component.object, nullptr));
  EXPECT_NE(V3_OK, p->component->comp.get_state(p->component.object, nullptr));
  vst3host::MemoryStream failing;
  failing.callsBeforeFailure = 0;
  EXPECT_NE(V3_OK, p->component->comp.get_state(p->component.object, failing.pointer()));
}

}  // namespace
}  // namespace vst3test
