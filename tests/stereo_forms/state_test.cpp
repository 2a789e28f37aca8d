// A form's state: the VST 2 plug-in's 12-byte chunk, restored as its
// setChunk restores it (pinned into [0, 1], a NaN kept), whatever the host
// thread's floating-point mode; a state too short is refused.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "form_support.h"
#include "forms.h"
#include "host_float_environment.h"
#include "restored_values.h"

namespace stereo_forms {
namespace {

using kaltro_test::bitsOf;

template <class Form>
class StereoFormState : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormState, FormsWhere<HasState>, FormName);

TYPED_TEST(StereoFormState, IsTheVst2ChunkAndRestoresAsItsSetChunkDoes) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    std::array<float, 3> saved, restored;
  } cases[] = {
      {{0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f}},
      {{0.0f, 1.0f, 0.7f}, {0.0f, 1.0f, 0.7f}},
      {{0.123f, 0.987f, 0.5f}, {0.123f, 0.987f, 0.5f}},
      {{-0.5f, 2.0f, 0.25f}, {0.0f, 1.0f, 0.25f}},
      {{-0.5f, 1.5f, 0.25f}, {0.0f, 1.0f, 0.25f}},
      {{-1.0f, 2.0f, 1e-30f}, {0.0f, 1.0f, 1e-30f}},
      {{-1e30f, 1e30f, 1e-30f}, {0.0f, 1.0f, 1e-30f}},
      {{-0.0f, 1e-30f, 1e30f}, {-0.0f, 1e-30f, 1.0f}},
      {{kNaN, 0.2f, 0.9f}, {kNaN, 0.2f, 0.9f}},  // a NaN is neither below 0 nor above 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved[0] << ' ' << c.saved[1] << ' ' << c.saved[2]);
    TypeParam form;
    Vst2Form vst2;
    ASSERT_TRUE(form.made() && vst2.made());
    EXPECT_NE(std::optional<bool>(false), form.restoreState(stateOf(c.saved)));
    vst2.restoreState(stateOf(c.saved));
    EXPECT_EQ(stateOf(c.restored), form.saveState());
    EXPECT_EQ(vst2.saveState(), form.saveState());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(bitsOf(static_cast<double>(c.restored[i])), bitsOf(form.value(i))) << i;
      EXPECT_EQ(bitsOf(vst2.value(i)), bitsOf(form.value(i))) << i;
    }
  }
  TypeParam fresh;
  EXPECT_EQ(stateOf({0.5f, 0.5f, 1.0f}), fresh.saveState()) << "the defaults";
}

// A state is its first 12 bytes: fewer are refused and change nothing.
TYPED_TEST(StereoFormState, RefusesAShortStateAndReadsTheFirst12BytesOfALongerOne) {
  const std::array<float, 3> kept = {0.1f, 0.2f, 0.3f}, offered = {0.9f, 0.8f, 0.7f};
  for (size_t size : {0, 4, 8, 11, 16, 32}) {
    SCOPED_TRACE(testing::Message() << size << " bytes");
    TypeParam form;
    ASSERT_TRUE(form.made());
    ASSERT_NE(std::optional<bool>(false), form.restoreState(stateOf(kept)));
    std::vector<unsigned char> bytes = stateOf(offered);
    bytes.resize(size, 9);
    const bool whole = size >= 12;
    EXPECT_NE(std::optional<bool>(!whole), form.restoreState(bytes));
    EXPECT_EQ(stateOf(whole ? offered : kept), form.saveState());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<double>(whole ? offered[i] : kept[i]), form.value(i)) << i;
  }
}

// Values given, a block processed, the state saved and restored into a fresh
// instance seeded alike: the same values and, from the first block on, the
// same sound.
TYPED_TEST(StereoFormState, RestoresItsOwnStateToTheSameValuesAndSound) {
  const std::vector<double> l = testSignal(1024, 9), r = testSignal(1024, 10);
  const std::array<float, 3> given = {0.123456f, 0.987654f, 0.5f};
  forEachSampleSize<TypeParam>([&](auto sample) {
    using Sample = decltype(sample);
    SCOPED_TRACE(sizeof(Sample) * 8);
    Seeded<TypeParam> original(44), fresh(44);
    StereoSamples<Sample> saved(l, r), restored(l, r);
    ASSERT_TRUE(original.form->process(saved.inputs, saved.outputs, 1024, values(given[0], given[1], given[2])));
    const std::optional<std::vector<unsigned char>> state = original.form->saveState();
    ASSERT_EQ(stateOf(given), state);
    EXPECT_NE(std::optional<bool>(false), fresh.form->restoreState(*state));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<double>(given[i]), fresh.form->value(i)) << i;
    EXPECT_EQ(state, fresh.form->saveState());
    ASSERT_TRUE(fresh.form->process(restored.inputs, restored.outputs, 1024));
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_EQ(0, std::memcmp(saved.out[ch].data(), restored.out[ch].data(), 1024 * sizeof(Sample))) << ch;
  });
}

// The same bits restored, and read back in the default environment, whatever
// floating-point environment the host's thread restores in; and that
// environment given back unchanged.
TYPED_TEST(StereoFormState, RestoresTheSameBitsOnAHostThread) {
  for (const kaltro_test::PinnedRestore& c : kaltro_test::kPinnedRestores) {
    SCOPED_TRACE(c.what);
    TypeParam inDefault, onHost;
    ASSERT_TRUE(inDefault.made() && onHost.made());
    const std::vector<unsigned char> state = kaltro_test::chunkOfBits(c.saved);
    EXPECT_NE(std::optional<bool>(false), inDefault.restoreState(state));
    std::optional<bool> answer;
    EXPECT_TRUE(kaltro_test::onHostAudioThread([&] { answer = onHost.restoreState(state); }))
        << "the host's environment is given back";
    EXPECT_NE(std::optional<bool>(false), answer);

    EXPECT_EQ(kaltro_test::chunkOfBits(c.restored), inDefault.saveState()) << "the state in the default environment";
    EXPECT_EQ(inDefault.saveState(), onHost.saveState()) << "the state on the host's thread";
    const std::uint64_t widened = bitsOf(static_cast<double>(kaltro_test::floatOfBits(c.restored)));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(widened, bitsOf(inDefault.value(i))) << "value " << i << " in the default environment";
      EXPECT_EQ(bitsOf(inDefault.value(i)), bitsOf(onHost.value(i))) << "value " << i << " on the host's thread";
    }
  }
}

}  // namespace
}  // namespace stereo_forms
