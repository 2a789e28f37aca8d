// The two sample sizes of a form that has both: the same sound but for the
// 32-bit path's dither and its rounding to float.
#include <cmath>
#include <vector>

#include "form_support.h"
#include "forms.h"

namespace stereo_forms {
namespace {

template <class Form>
class StereoFormPrecisions : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormPrecisions, FormsWhere<Takes64>, FormName);

TYPED_TEST(StereoFormPrecisions, FloatAndDoubleDifferOnlyByDitherAndRounding) {
  // Inputs that a float holds exactly, so that only the output side differs.
  std::vector<double> l = testSignal(3000, 8), r = testSignal(3000, 9);
  for (auto* v : {&l, &r})
    for (double& x : *v) x = static_cast<float>(x);
  Seeded<TypeParam> asFloat(11), asDouble(11);
  StereoSamples<float> f(l, r);
  StereoSamples<double> d(l, r);
  ASSERT_TRUE(asFloat.form->process(f.inputs, f.outputs, 3000));
  ASSERT_TRUE(asDouble.form->process(d.inputs, d.outputs, 3000));
  for (int ch = 0; ch < 2; ++ch) {
    for (int i = 0; i < 3000; ++i) {
      const double y = d.out[ch][i];
      // Dither below one float spacing plus rounding to float: under two.
      int e = 0;
      std::frexp(static_cast<float>(y), &e);  // 0 for zero, which gets the noise of [0.5, 1)
      const double spacing = std::ldexp(1.0, e - 24);
      ASSERT_LE(std::fabs(f.out[ch][i] - y), 2 * spacing) << "ch " << ch << " frame " << i;
    }
  }
}

}  // namespace
}  // namespace stereo_forms
