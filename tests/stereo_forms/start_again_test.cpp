// A host's call to start again (stereo_form.h's kWaysToStartAgain): the
// filter silent and the glide from its initial values, while the noise runs
// on.
#include <cstring>
#include <vector>

#include "form_support.h"
#include "forms.h"

namespace stereo_forms {
namespace {

template <class Form>
class StereoFormStartAgain : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormStartAgain, FormsWhere<StartsAgain>, FormName);

TYPED_TEST(StereoFormStartAgain, StartsTheFilterAndGlideAgainWhileTheNoiseRunsOn) {
  const std::vector<double> x = testSignal(1500, 3);
  for (size_t way = 0; way < TypeParam::kWaysToStartAgain.size(); ++way) {
    forEachSampleSize<TypeParam>([&](auto sample) {
      using Sample = decltype(sample);
      SCOPED_TRACE(testing::Message() << TypeParam::kWaysToStartAgain[way] << ", " << sizeof(Sample) * 8 << "-bit");
      Seeded<TypeParam> s(55);
      StereoSamples<Sample> got(x, x), want(x, x);
      // Declared outside the block loop, so one array serves all three runSplit calls: the restart
      // below touches the reference's filter and glide but neither this nor its noise states.
      float values[3] = {0.5f, 0.5f, 1.0f};
      // Two blocks move the filter, glide and noise away from their starting points, and the third
      // follows the restart. Had a form reseeded its noise there, its third block would part from
      // the reference's.
      for (size_t at : {size_t(0), size_t(500), size_t(1000)}) {
        if (at == 1000) {
          s.form->startAgain(way);
          std::memset(s.reference.state, 0, sizeof s.reference.state);
          s.reference.glide = reference::Glide{};
        }
        // The value comes at frame 0, so forms that take none within a block can run this too. It
        // is 0.7 both before and after the restart, so only the restart sends the glide back.
        const std::vector<Change> changes = {{0, 0, at == 0 ? 0.9 : 0.7}};
        got.pointAt(at), want.pointAt(at);
        ASSERT_TRUE(s.form->process(got.inputs, got.outputs, 500, changes));
        reference::runSplit(s.reference, want, 500, changes, values, 44100.0);
      }
      EXPECT_EQ(want.out[0], got.out[0]);
      EXPECT_EQ(want.out[1], got.out[1]);
    });
  }
}

}  // namespace
}  // namespace stereo_forms
