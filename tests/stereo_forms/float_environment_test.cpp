// A form computes the same bits whatever floating-point environment the
// host's audio thread runs in, and gives that environment back unchanged.
#include <array>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "form_support.h"
#include "forms.h"
#include "host_float_environment.h"

namespace stereo_forms {
namespace {

using kaltro_test::FloatEnvironment;

template <class Form>
class StereoFormFloatEnvironment : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormFloatEnvironment, FormsWhere<Every>, FormName);

constexpr int kFrames = 64, kBlocks = 400;

// Blocks whose values move every time, so that each maps anew through pow,
// some at an Output so low that the samples are subnormal floats: what a
// host gives, worked out in the default environment.
struct Given {
  std::vector<std::vector<double>> inputs;
  std::vector<std::array<double, 3>> values;
  Given() {
    for (int block = 0; block < kBlocks; ++block) {
      std::vector<double>& in = inputs.emplace_back(kFrames);
      for (int i = 0; i < kFrames; ++i) in[i] = 0.8 * std::sin(0.01 * (block * kFrames + i));
      values.push_back({0.05f + 0.0023f * block, 0.9f - 0.0019f * block, block % 4 == 3 ? 1e-39f : 0.7f});
    }
  }
};

template <class Form, typename Sample>
std::vector<Sample> render(Form& form, const Given& given, std::vector<FloatEnvironment>* environments) {
  std::vector<Sample> in(kFrames), left(kFrames), right(kFrames), out;
  Sample* inputs[] = {in.data(), in.data()};
  Sample* outputs[] = {left.data(), right.data()};
  for (int block = 0; block < kBlocks; ++block) {
    for (int i = 0; i < kFrames; ++i) in[i] = static_cast<Sample>(given.inputs[block][i]);
    for (int id = 0; id < 3; ++id) form.set(id, given.values[block][id]);
    if (!form.process(inputs, outputs, kFrames)) ADD_FAILURE() << "block " << block << " refused";
    if (environments) environments->push_back(kaltro_test::currentFloatEnvironment());
    out.insert(out.end(), left.begin(), left.end());
    out.insert(out.end(), right.begin(), right.end());
  }
  return out;
}

TYPED_TEST(StereoFormFloatEnvironment, SameBitsOnAHostAudioThread) {
  forEachSampleSize<TypeParam>([&](auto sample) {
    using Sample = decltype(sample);
    SCOPED_TRACE(sizeof(Sample) * 8);
    Seeded<TypeParam> normal(77), hosted(77);
    const Given given;
    const std::vector<Sample> expected = render<TypeParam, Sample>(*normal.form, given, nullptr);
    std::vector<Sample> got;
    std::vector<FloatEnvironment> after;
    std::thread audio([&] {
      kaltro_test::setFloatEnvironment(kaltro_test::kHostAudioThread);
      got = render<TypeParam, Sample>(*hosted.form, given, &after);
    });
    audio.join();
    ASSERT_EQ(expected.size(), got.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), got.data(), expected.size() * sizeof(Sample)));
    for (const FloatEnvironment& e : after)
      ASSERT_TRUE(e == kaltro_test::kHostAudioThread) << "the host's environment is given back";
  });
}

}  // namespace
}  // namespace stereo_forms
