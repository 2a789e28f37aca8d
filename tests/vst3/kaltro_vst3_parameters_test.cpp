// The controller's parameters and texts, and the state both classes read
// and the processor writes, against the VST 2 form's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "built_vst_plugin.h"
#include "typed_value_texts.h"
#include "vst3host/memory_stream.h"
#include "vst3_host.h"

namespace vst3test {
namespace {

// Drives controller and processor through their interface tables and measures them against a VST 2
// instance: shown texts, restored values and saved bytes must agree. The state is 12 bytes, three
// floats in parameter order, which chunkOf builds, a MemoryStream carries in and stateOf reads
// back. Processor and controller hold their own values, so the same bytes go to one through
// set_state and to the other through set_component_state. Limits set on the streams then imitate
// hosts that move few bytes per call or fail midway.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::string ascii(const int16_t* text) {
  std::string s;
  for (; *text; ++text) s += static_cast<char>(*text);
  return s;
}

// The iterators leave out the string's terminator, so the zero that the controller looks for is
// added by hand.
std::vector<int16_t> utf16(const std::string& s) {
  std::vector<int16_t> t(s.begin(), s.end());
  t.push_back(0);
  return t;
}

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
  const struct {
    const char* title;
    double defaultValue;
  } expected[] = {{"Freq", 0.5}, {"Reso", 0.5}, {"Output", 1.0}};
  for (int i = 0; i < 3; ++i) {
    v3_param_info info;
    ASSERT_EQ(V3_OK, ctrl.get_parameter_info(c->object, i, &info));
    EXPECT_EQ(static_cast<v3_param_id>(i), info.param_id);
    EXPECT_EQ(expected[i].title, ascii(info.title));
    EXPECT_EQ(0, info.step_count);
    EXPECT_EQ(expected[i].defaultValue, info.default_normalised_value);
    EXPECT_EQ(V3_PARAM_CAN_AUTOMATE, info.flags);
    // A new controller must already stand at its defaults, before any state reaches it.
    EXPECT_EQ(expected[i].defaultValue, ctrl.get_parameter_normalised(c->object, i));
  }
  v3_param_info info;
  EXPECT_EQ(V3_INVALID_ARG, ctrl.get_parameter_info(c->object, 3, &info));
  EXPECT_EQ(V3_INVALID_ARG, ctrl.get_parameter_info(c->object, -1, &info));
}

// The VST 2 form's display text of the same value, for every parameter.
TEST(KaltroVst3Controller, ShowsValuesAsTheVst2FormDoes) {
  auto c = createController();
  auto vst2 = kaltro_test::createEffect();
  ASSERT_TRUE(c && vst2);
  auto& ctrl = (**c).ctrl;
  // Beside ordinary values these include 0.99999994, the float just below 1, which rounding to six
  // decimals would show as 1.000000, and values outside [0, 1] and a NaN, where both forms must
  // still show the same text.
  const double values[] = {0.0, 0.5, 0.7, 1.0, 0.123456789, 1e-7, 0.99999994, -0.25, 2.0, 1e30, kNaN};
  for (double v : values) {
    for (int id = 0; id < 3; ++id) {
      v3_str_128 text;
      ASSERT_EQ(V3_OK, ctrl.get_parameter_string_for_value(c->object, id, v, text));
      vst2->setParameter(id, static_cast<float>(v));
      EXPECT_EQ(vst2->text(effGetParamDisplay, id), ascii(text)) << v;
    }
  }
  v3_str_128 text;
  EXPECT_EQ(V3_INVALID_ARG, ctrl.get_parameter_string_for_value(c->object, 3, 0.5, text));
  // Two literal ones, so that the rule itself cannot drift: truncated, 8 characters.
  ctrl.get_parameter_string_for_value(c->object, 0, 0.7, text);
  // The float nearest 0.7 is about 0.69999999, so cutting gives 0.699999 where rounding would give
  // 0.700000.
  EXPECT_EQ("0.699999", ascii(text));
  ctrl.get_parameter_string_for_value(c->object, 2, 1.0, text);
  EXPECT_EQ("1.000000", ascii(text));
}

TEST(KaltroVst3Controller, ReadsTypedTextsBackAsValues) {
  auto c = createController();
  ASSERT_TRUE(c);
  auto& ctrl = (**c).ctrl;
  for (const kaltro_test::TypedValueText& k : kaltro_test::kTypedValueTexts) {
    std::vector<int16_t> text = utf16(k.text);
    // Set afresh for each text, so that a call which accepts without writing cannot pass on the
    // previous text's value.
    double value = -1.0;
    const v3_result r = ctrl.get_parameter_value_for_string(c->object, 1, text.data(), &value);
    EXPECT_EQ(k.accepted, r == V3_OK) << '"' << k.text << '"';
    if (k.accepted) {
      EXPECT_EQ(k.value, value) << '"' << k.text << '"';
    }
  }
  // 0x00B5 fits in one byte but is not ASCII, so looking only at the high byte would let it
  // through.
  std::vector<int16_t> nonAscii = {'0', '.', 0x00B5, 0};
  // Longer than the 128 units of a v3_str_128 and without a zero, so the reader has to stop at a
  // bound of its own. All digits, so that no odd character is the reason for refusing.
  std::vector<int16_t> unterminated(300, '1');
  double value = 0;
  EXPECT_NE(V3_OK, ctrl.get_parameter_value_for_string(c->object, 0, nonAscii.data(), &value));
  EXPECT_NE(V3_OK, ctrl.get_parameter_value_for_string(c->object, 0, unterminated.data(), &value));
  std::vector<int16_t> half = utf16("0.5");
  EXPECT_EQ(V3_INVALID_ARG, ctrl.get_parameter_value_for_string(c->object, 3, half.data(), &value));
  // What is shown reads back as what is shown.
  v3_str_128 shown;
  ctrl.get_parameter_string_for_value(c->object, 0, 0.3, shown);
  ASSERT_EQ(V3_OK, ctrl.get_parameter_value_for_string(c->object, 0, shown, &value));
  v3_str_128 again;
  ctrl.get_parameter_string_for_value(c->object, 0, value, again);
  // Texts are compared, not values, since the display drops decimals. As it truncates, a value
  // read back slightly too low would change the last digit.
  EXPECT_EQ(ascii(shown), ascii(again));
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

// The state is the VST 2 form's chunk, byte for byte, and restores as its
// setChunk does: pinned into [0, 1], a NaN kept.
TEST(KaltroVst3State, IsTheVst2ChunkAndRestoresAsItDoes) {
  const struct {
    float saved[3];
  } cases[] = {
      {{0.5f, 0.5f, 1.0f}}, {{0.0f, 1.0f, 0.3f}}, {{0.123f, 0.987f, 0.5f}},
      {{-0.5f, 1.5f, 0.25f}}, {{kNaN, 0.2f, 0.9f}}, {{-0.0f, 1e-30f, 1e30f}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.saved[0] << ' ' << k.saved[1] << ' ' << k.saved[2]);
    auto vst2 = kaltro_test::createEffect();
    auto p = createProcessor();
    auto c = createController();
    ASSERT_TRUE(vst2 && p && c);
    std::vector<unsigned char> chunk = chunkOf(k.saved);
    vst2->dispatch(effSetChunk, 0, 12, chunk.data());
    void* vst2Data = nullptr;
    ASSERT_EQ(12, vst2->dispatch(effGetChunk, 0, 0, &vst2Data));
    // Copied out because the chunk's memory belongs to the VST 2 instance. This is the expected
    // state, not the bytes put in, since restoring pins: {-0.5, 1.5, 0.25} comes back as {0, 1,
    // 0.25}.
    const std::vector<unsigned char> vst2Chunk(static_cast<unsigned char*>(vst2Data),
                                               static_cast<unsigned char*>(vst2Data) + 12);

    vst3host::MemoryStream in(chunk);
    ASSERT_EQ(V3_OK, p->component->comp.set_state(p->component.object, in.pointer()));
    EXPECT_EQ(vst2Chunk, stateOf(*p));

    vst3host::MemoryStream toController(chunk);
    ASSERT_EQ(V3_OK, (**c).ctrl.set_component_state(c->object, toController.pointer()));
    for (int i = 0; i < 3; ++i) {
      const double shown = (**c).ctrl.get_parameter_normalised(c->object, i);
      const float restored = vst2->getParameter(i);
      // A NaN equals nothing, itself included, so it needs its own test on both sides.
      EXPECT_TRUE(shown == restored || (std::isnan(shown) && std::isnan(restored))) << i;
    }
  }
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

// Less than 12 bytes, or a stream that fails, is refused and changes nothing.
TEST(KaltroVst3State, RefusesShortOrFailingStreamsAndKeepsTheValues) {
  const float kept[3] = {0.1f, 0.2f, 0.3f}, offered[3] = {0.9f, 0.8f, 0.7f};
  // A callsBeforeFailure of -1 means no failure, so those rows fail by length alone. In the last
  // row two calls deliver 8 bytes, two whole floats, before the third fails; 0.9 and 0.8 must
  // still not replace the kept values.
  const struct {
    const char* what;
    size_t bytes;
    int callsBeforeFailure;
    int32_t mostPerCall;
  } cases[] = {
      {"empty", 0, -1, INT32_MAX},
      {"11 bytes", 11, -1, INT32_MAX},
      {"11 bytes, 4 per call", 11, -1, 4},
      {"fails at once", 12, 0, INT32_MAX},
      {"fails after 8 of 12 bytes", 12, 2, 4},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto p = createProcessor();
    auto c = createController();
    ASSERT_TRUE(p && c);
    // Values other than the defaults 0.5, 0.5 and 1.0 are loaded first, so that a refused state
    // which reset the parameters would show.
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
    // Both sides are exact: the controller must return the float 0.1f widened to double, not the
    // double 0.1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kept[i], (**c).ctrl.get_parameter_normalised(c->object, i));
  }
  auto p = createProcessor();
  ASSERT_TRUE(p);
  EXPECT_NE(V3_OK, p->component->comp.set_state(p->component.object, nullptr));
  EXPECT_NE(V3_OK, p->component->comp.get_state(p->component.object, nullptr));
  vst3host::MemoryStream failing;
  // The very first write fails, and get_state must report that rather than claim the state was
  // saved.
  failing.callsBeforeFailure = 0;
  EXPECT_NE(V3_OK, p->component->comp.get_state(p->component.object, failing.pointer()));
}

}  // namespace
}  // namespace vst3test
