// Each instance seeds its two noise states from the C library's generator
// as it is made, left then right: a second one takes the next draws.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "form_support.h"
#include "forms.h"

namespace stereo_forms {
namespace {

template <class Form>
class StereoFormSeeding : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormSeeding, FormsWhere<Every>, FormName);

TYPED_TEST(StereoFormSeeding, SuccessiveInstancesTakeSuccessiveSeeds) {
  std::srand(321);
  TypeParam first;
  TypeParam second;
  ASSERT_TRUE(first.made() && second.made());
  std::srand(321);
  reference::Stereo references[2];
  for (reference::Stereo& r : references) r.seedNoise();
  ASSERT_NE(references[0].noise[0], references[1].noise[0]);

  // Silence reaches the filter as the seed-scaled guard value, so equal
  // seeds would give equal outputs; then a signal.
  const std::vector<double> silence(64, 0.0), l = testSignal(512, 7), r = testSignal(512, 8);
  TypeParam* forms[] = {&first, &second};
  std::vector<float> silent[2];
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "the first instance" : "the second instance");
    StereoSamples<float> got(silence, silence), want(silence, silence);
    ASSERT_TRUE(forms[k]->process(got.inputs, got.outputs, 64));
    references[k].run(want.inputs, want.outputs, 64, 0.5f, 0.5f, 1.0f, 44100.0, true);
    EXPECT_EQ(want.out[0], got.out[0]);
    EXPECT_EQ(want.out[1], got.out[1]);
    silent[k] = got.out[0];

    StereoSamples<float> gotSignal(l, r), wantSignal(l, r);
    ASSERT_TRUE(forms[k]->process(gotSignal.inputs, gotSignal.outputs, 512));
    references[k].run(wantSignal.inputs, wantSignal.outputs, 512, 0.5f, 0.5f, 1.0f, 44100.0, true);
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_EQ(0, std::memcmp(wantSignal.out[ch].data(), gotSignal.out[ch].data(), 512 * sizeof(float))) << ch;
  }
  EXPECT_NE(silent[0], silent[1]);
}

}  // namespace
}  // namespace stereo_forms
