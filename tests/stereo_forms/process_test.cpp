// Every stereo form's sound: against the plain reference bit for bit, against
// the VST 2 plug-in of the same build, in place, with its channels apart,
// never other than finite, and with a buffer missing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "form_support.h"
#include "forms.h"
#include "kaltro/params.h"

namespace stereo_forms {
namespace {

template <class Form>
class StereoFormProcess : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormProcess, FormsWhere<Every>, FormName);

TYPED_TEST(StereoFormProcess, MatchesThePlainReferenceBitForBit) {
  const std::vector<Block> blocks = {
      {512, false, {}},                         // the defaults, gliding from the initial constants
      {333, false, values(0.8, 0.9, 0.7)},
      {1, false, values(0.2, 1.0, 1.0)},        // Reso 1: damping clamped, gain about 31.6
      {0, false, values(0.3, 0.2, 0.5)},        // blocks of no frames still move the glide
      {0, true, {{0, 0, 0.9}}},                 // ... in either size, one value given
      {777, true, {{1, 0, 0.95}}},              // 64-bit: the dither states still advance
      {600, false, {}},                         // ... so 32-bit carries on their sequence
      {256, false, values(1.0, 0.0, 0.3)},
      {64, false, {{0, 0, 0.2}, {1, 0, 1.0}}},
      {1024, true, {{2, 0, 0.4}}},
      {1000, false, values(0.6, 0.7, 0.9)},
      {97, false, values(0.5, 0.5, 1.0)},
  };
  for (std::optional<double> rate : {std::optional<double>(), std::optional(48000.0), std::optional(96000.0),
                                     std::optional(44100.5)}) {
    SCOPED_TRACE(rate ? *rate : 0.0);
    expectReferenceBits<TypeParam>(blocks, rate, 1234);
  }
}

// The same input through this form and the VST 2 plug-in, seeded alike, at
// the same block sizes and sample size, each block's values given before it.
TYPED_TEST(StereoFormProcess, SoundsAsTheVst2PluginDoes) {
  constexpr int kFrames = 4096;
  constexpr int kBlocks[] = {256, 1, 97, 512, 2, 130};
  const std::vector<double> l = testSignal(kFrames, 5), r = testSignal(kFrames, 6);
  forEachSampleSize<TypeParam>([&](auto sample) {
    using Sample = decltype(sample);
    SCOPED_TRACE(sizeof(Sample) == 8 ? "64-bit" : "32-bit");
    std::srand(91);
    TypeParam form(48000.0);
    std::srand(91);
    Vst2Form vst2(48000.0);
    ASSERT_TRUE(form.made() && vst2.made());
    StereoSamples<Sample> got(l, r), want(l, r);
    for (int at = 0, k = 0; at < kFrames; ++k) {
      const int block = std::min(kBlocks[k % std::size(kBlocks)], kFrames - at);
      for (int id = 0; id < 3; ++id) {
        form.set(id, rampAt(id, at, kFrames));
        vst2.set(id, rampAt(id, at, kFrames));
      }
      got.pointAt(at), want.pointAt(at);
      ASSERT_TRUE(form.process(got.inputs, got.outputs, block));
      ASSERT_TRUE(vst2.process(want.inputs, want.outputs, block));
      at += block;
    }
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_EQ(0, std::memcmp(want.out[ch].data(), got.out[ch].data(), kFrames * sizeof(Sample))) << ch;
  });
}

TYPED_TEST(StereoFormProcess, InPlaceGivesTheSameAsSeparateBuffers) {
  const std::vector<double> left = testSignal(2000, 5), right = testSignal(2000, 6);
  forEachSampleSize<TypeParam>([&](auto sample) {
    using Sample = decltype(sample);
    Seeded<TypeParam> separate(7), inPlace(7);
    StereoSamples<Sample> s(left, right), p(left, right);
    for (size_t at = 0; at < 2000; at += 500) {
      s.pointAt(at), p.pointAt(at);
      ASSERT_TRUE(separate.form->process(s.inputs, s.outputs, 500));
      ASSERT_TRUE(inPlace.form->process(p.inputs, p.inputs, 500));
    }
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(s.out[ch], p.in[ch]) << sizeof(Sample) * 8 << "-bit ch " << ch;
  });
}

TYPED_TEST(StereoFormProcess, ChannelsStayApart) {
  const std::vector<double> signal = testSignal(4000, 3), silence(4000, 0.0);
  forEachSampleSize<TypeParam>([&](auto sample) {
    using Sample = decltype(sample);
    Seeded<TypeParam> loud(21), quiet(21);
    StereoSamples<Sample> a(signal, silence), b(silence, silence);
    ASSERT_TRUE(loud.form->process(a.inputs, a.outputs, 4000));
    ASSERT_TRUE(quiet.form->process(b.inputs, b.outputs, 4000));
    EXPECT_EQ(b.out[1], a.out[1]);  // the right channel never hears the left
    for (Sample y : a.out[1]) ASSERT_LT(std::fabs(y), 1e-5);
  });
}

// No NaN or infinity ever leaves a form: a sample that would not be finite
// is written as 0.0, for as long as a bad input or value lasts, and the
// channels recover by themselves once it is gone. The values held stay
// those the form took.
TYPED_TEST(StereoFormProcess, NeverWritesNonFiniteSamplesAndRecovers) {
  using Form = TypeParam;
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float badSample;
    int param;
    float badValue;
    bool viaState;
    double rate;
  } cases[] = {
      {"NaN sample", kNaN, 0, 0.5f, false, 44100},
      {"infinite sample", -kInf, 0, 0.5f, false, 44100},
      {"huge sample", 3e38f, 0, 0.5f, false, 44100},
      {"NaN Freq", 0.25f, 0, kNaN, false, 44100},
      {"NaN Freq from a state", 0.25f, 0, kNaN, true, 44100},
      {"NaN Output from a state", 0.25f, 2, kNaN, true, 44100},
      {"negative Freq at 48 kHz", 0.25f, 0, -0.5f, false, 48000},
      {"infinite Freq", 0.25f, 0, kInf, false, 44100},
      {"Freq 2", 0.25f, 0, 2.0f, false, 44100},
      {"Freq 1e30", 0.25f, 0, 1e30f, false, 44100},
      {"infinite Reso", 0.25f, 1, kInf, false, 44100},
      {"infinite Output", 0.25f, 2, kInf, false, 44100},
      {"Output 1e30", 0.25f, 2, 1e30f, false, 44100},
  };
  for (const Case& c : cases) {
    if (c.viaState && !Form::kHasState) continue;
    forEachSampleSize<Form>([&](auto sample) {
      using Sample = decltype(sample);
      SCOPED_TRACE(testing::Message() << c.what << ", " << sizeof(Sample) * 8 << "-bit");
      Form form(c.rate);
      ASSERT_TRUE(form.made());
      const std::vector<double> x = testSignal(256, 12);
      StereoSamples<Sample> b(x, x);
      auto runExpectingFinite = [&](const char* when) {
        ASSERT_TRUE(form.process(b.inputs, b.outputs, 256));
        for (int ch = 0; ch < 2; ++ch)
          for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(std::isfinite(b.out[ch][i])) << when << ", ch " << ch << " frame " << i;
      };
      const float good = kaltro::kParamTable[c.param].defaultValue;
      runExpectingFinite("before");
      b.in[0][100] = static_cast<Sample>(c.badSample);
      if constexpr (Form::kHasState) {
        if (c.viaState) {
          std::array<float, 3> state = {0.5f, 0.5f, 1.0f};
          state[c.param] = c.badValue;
          EXPECT_NE(std::optional<bool>(false), form.restoreState(stateOf(state)));
        }
      }
      if (!c.viaState) form.set(c.param, c.badValue);
      for (int call = 0; call < 3; ++call) runExpectingFinite("while bad");
      if constexpr (Form::kHasState) {
        const float held = valuesOf(form.saveState())[c.param];
        const float taken = c.viaState ? c.badValue : static_cast<float>(Form::valueTaken(good, c.badValue));
        EXPECT_TRUE(held == taken || (std::isnan(held) && std::isnan(taken))) << held << " held, " << taken << " taken";
      }
      b.in[0][100] = 0.25f;
      form.set(c.param, good);
      runExpectingFinite("after");
      // Recovered, not silenced: the channels make sound again.
      EXPECT_GT(std::fabs(b.out[0][255]), 1e-6);
    });
  }
}

// A block of frames with no buffers, or one missing a channel, writes
// nothing and reads nothing; the form answers it as its driver says, and
// the next block sounds accordingly.
TYPED_TEST(StereoFormProcess, WritesNothingWhereABufferIsMissing) {
  using Form = TypeParam;
  constexpr bool kAnEmptyCall = Form::kMissingBuffers == MissingBuffers::AnEmptyCall;
  const std::vector<double> x = testSignal(64, 4);
  enum class Missing { kBuffers, kAnInputChannel, kAnOutputChannel };
  const struct {
    const char* what;
    Missing missing;
  } cases[] = {
      {"no buffers", Missing::kBuffers},
      {"an input channel missing", Missing::kAnInputChannel},
      {"an output channel missing", Missing::kAnOutputChannel},
  };
  forEachSampleSize<Form>([&](auto sample) {
    using Sample = decltype(sample);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << sizeof(Sample) * 8 << "-bit");
      Seeded<Form> s(31);
      StereoSamples<Sample> b(x, x);
      Sample* someIn[2] = {b.inputs[0], nullptr};
      Sample* someOut[2] = {b.outputs[0], nullptr};
      Sample* const* in = c.missing == Missing::kBuffers ? nullptr
                          : c.missing == Missing::kAnInputChannel ? someIn
                                                                   : b.inputs;
      Sample* const* out = c.missing == Missing::kBuffers ? nullptr
                           : c.missing == Missing::kAnOutputChannel ? someOut
                                                                     : b.outputs;
      for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(kAnEmptyCall, s.form->process(in, out, 16, {{0, 0, 0.25}}));
        if (kAnEmptyCall) s.reference.glide.setup(0.25f, 0.5f, 1.0f, 44100.0);
      }
      for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(std::vector<Sample>(64, Sample(-99)), b.out[ch]);
      if constexpr (Form::kHasState) {
        EXPECT_EQ(0.25f, valuesOf(s.form->saveState())[0]) << "the value is taken";
      }

      ASSERT_TRUE(s.form->process(b.inputs, b.outputs, 64));
      StereoSamples<Sample> want(x, x);
      s.reference.run(want.inputs, want.outputs, 64, 0.25f, 0.5f, 1.0f, 44100.0, sizeof(Sample) == 4);
      EXPECT_EQ(want.out[0], b.out[0]);
      EXPECT_EQ(want.out[1], b.out[1]);
    }
  });
}

}  // namespace
}  // namespace stereo_forms
