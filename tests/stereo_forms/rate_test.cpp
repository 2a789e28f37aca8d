// A rate no host runs at is refused in each interface's way, and the form
// sounds at the rate it had (stereo_form.h's RateRefusal).
#include <cstdlib>
#include <optional>
#include <vector>

#include "form_support.h"
#include "forms.h"
#include "refused_sample_rates.h"

namespace stereo_forms {
namespace {

template <class Form>
class StereoFormRate : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormRate, FormsWhere<Every>, FormName);

TYPED_TEST(StereoFormRate, RefusesARateThatIsNone) {
  using Form = TypeParam;
  const std::vector<double> x = testSignal(700, 3);
  for (double bad : kaltro_test::kRefusedSampleRates) {
    SCOPED_TRACE(bad);
    if constexpr (Form::kRateRefusal == RateRefusal::NoInstance) {
      // ... and draws nothing from the C library's generator for it.
      std::srand(5);
      Form form(bad);
      EXPECT_FALSE(form.made());
      const int next = std::rand();
      std::srand(5);
      EXPECT_EQ(std::rand(), next);
    } else {
      Seeded<Form> s(31, 48000.0);
      const std::optional<bool> answer = s.form->setRate(bad);
      if (Form::kRateRefusal == RateRefusal::Ignored)
        EXPECT_EQ(std::nullopt, answer);
      else
        EXPECT_EQ(std::optional<bool>(false), answer);
      StereoSamples<float> got(x, x), want(x, x);
      ASSERT_TRUE(s.form->process(got.inputs, got.outputs, 700));
      s.reference.run(want.inputs, want.outputs, 700, 0.5f, 0.5f, 1.0f, 48000.0, true);
      EXPECT_EQ(want.out[0], got.out[0]);
      EXPECT_EQ(want.out[1], got.out[1]);
    }
  }
}

}  // namespace
}  // namespace stereo_forms
