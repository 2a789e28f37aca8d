// A host thread restores and saves the state and reads values and texts
// while the audio thread processes blocks with values in them. In the
// ThreadSanitizer build this must report no race, in the AddressSanitizer
// build no block read after it was freed; everywhere the output must stay
// finite and every saved value must be one that was given.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "form_support.h"
#include "forms.h"

namespace stereo_forms {
namespace {

template <class Form>
class StereoFormConcurrency : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormConcurrency, FormsWhere<HasState>, FormName);

bool isOneOf(float v, const std::vector<float>& set) { return std::find(set.begin(), set.end(), v) != set.end(); }

template <typename Sample, class Form>
bool processFinite(Form& form, Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within) {
  if (!form.process(in, out, frames, within)) return false;
  for (int ch = 0; ch < 2; ++ch)
    for (int i = 0; i < frames; ++i)
      if (!std::isfinite(out[ch][i])) return false;
  return true;
}

TYPED_TEST(StereoFormConcurrency, HostThreadUsesTheStateWhileTheAudioThreadProcesses) {
  using Form = TypeParam;
  Form form(48000.0);
  ASSERT_TRUE(form.made());
  const std::vector<float> restored = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  const std::vector<float> processed = {0.1f, 0.6f};
  std::vector<float> given = restored;
  given.insert(given.end(), processed.begin(), processed.end());
  std::atomic<bool> done{false}, strayValue{false}, failedSave{false};

  std::thread host([&] {
    for (int i = 0; !done.load(); ++i) {
      form.restoreState(stateOf({restored[i % 5], restored[(i + 1) % 5], restored[(i + 2) % 5]}));
      const std::optional<std::vector<unsigned char>> saved = form.saveState();
      if (!saved || saved->size() != 12) {
        failedSave = true;
        continue;
      }
      for (float v : valuesOf(saved))
        if (!isOneOf(v, given)) strayValue = true;
      const double value = form.value(i % 3);
      if constexpr (Form::kShowsTexts) form.text(i % 3, value);
      std::this_thread::yield();
    }
  });

  std::vector<double> x(256);
  for (int i = 0; i < 256; ++i) x[i] = std::sin(0.05 * i);
  StereoSamples<float> b32(x, x);
  StereoSamples<double> b64(x, x);
  bool finite = true;
  for (int block = 0; block < 2000; ++block) {
    form.set(block % 3, processed[block % 2]);
    std::vector<Change> within;
    if (Form::kMidBlock != MidBlock::None) within.push_back({(block + 1) % 3, 100, processed[(block + 1) % 2]});
    if (Form::kTakes64 && block % 2)
      finite = processFinite(form, b64.inputs, b64.outputs, 256, within) && finite;
    else
      finite = processFinite(form, b32.inputs, b32.outputs, 256, within) && finite;
  }
  done = true;
  host.join();
  EXPECT_TRUE(finite);
  EXPECT_FALSE(failedSave);
  EXPECT_FALSE(strayValue);
}

}  // namespace
}  // namespace stereo_forms
