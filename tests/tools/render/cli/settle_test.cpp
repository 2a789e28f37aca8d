// kaltro-render's block of silence before the file's first frame: through
// each of our plug-in forms the file starts with the glide from the
// plug-in's initial values done, exactly as a render from the first call of
// one block of silence and then the file goes on; --no-settle leaves the
// glide in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render_fixture.h"

namespace {

using namespace render_test;

constexpr int kBlock = 256;

// The largest magnitude of the first frames of a, less b's where given.
double peak(const Audio& a, size_t frames, const Audio* b = nullptr) {
  double top = 0.0;
  for (size_t i = 0; i < frames * static_cast<size_t>(a.channels); ++i) {
    top = std::max(top, std::fabs(a.samples[i] - (b ? b->samples[i] : 0.0)));
  }
  return top;
}

TEST_F(RenderTest, TheFileStartsWithTheGlideDoneInEveryForm) {
  const std::vector<double> signal = testSignal(kRate / 4, 2);
  std::vector<double> lead(2 * kBlock, 0.0);
  lead.insert(lead.end(), signal.begin(), signal.end());
  writeAudio(path("in.wav"), kFloatWav, 2, signal);
  writeAudio(path("lead.wav"), kFloatWav, 2, lead);
  const std::vector<std::string> forms = {KALTRO_VST_PLUGIN_PATH, KALTRO_VST3_BUNDLE, KALTRO_CLAP_MODULE,
                                          KALTRO_LV2_BUNDLE};
  // Output 0 starts with a spike, Freq 0.1 with treble, where the glide
  // from the initial values is left in.
  const std::vector<std::vector<std::string>> settings = {{"--param", "Output=0"},
                                                          {"--param", "Freq=0.1", "--param", "Reso=0.8"}};
  const size_t tenMs = kRate / 100;
  for (const std::string& form : forms) {
    for (const std::vector<std::string>& setting : settings) {
      SCOPED_TRACE(renderLine(setting) + " " + form);
      std::vector<std::string> settled = setting, fresh = setting;
      settled.insert(settled.end(), {"--block", std::to_string(kBlock), form, path("in.wav"), path("settled.wav")});
      fresh.insert(fresh.end(), {"--block", std::to_string(kBlock), "--no-settle", form, path("lead.wav"),
                                 path("fresh.wav")});
      expectRenders(settled);
      expectRenders(fresh);
      const Audio got = readAudio(path("settled.wav")), reference = readAudio(path("fresh.wav"));
      ASSERT_EQ(reference.samples.size(), got.samples.size() + lead.size() - signal.size());
      EXPECT_TRUE(std::equal(got.samples.begin(), got.samples.end(), reference.samples.begin() + 2 * kBlock))
          << "the settled file is not the fresh render's tail after one block of silence";

      fresh.back() = path("unsettled.wav");
      fresh[fresh.size() - 2] = path("in.wav");
      expectRenders(fresh);
      const Audio unsettled = readAudio(path("unsettled.wav"));
      EXPECT_GT(peak(unsettled, tenMs, &got), 1e-3) << "--no-settle left the glide out of the first 10 ms";
      if (setting[1] == "Output=0") {
        EXPECT_LT(peak(got, tenMs), 1e-6) << "a settled render at Output 0 is silent from its first frame";
      }
    }
  }
}

}  // namespace
