// kaltro-render's loaders of the other formats hand each option to our
// VST 3 bundle, CLAP module and LV2 bundle as its VST 2 loader hands it to
// the VST 2 plug-in: the same audio for the same input, block size,
// parameters and precision. That the forms sound alike when their hosts
// call them alike is tests/stereo_forms'; here each case is an option's
// way through the loaders: names and numbers, ramps over blocks and a short
// last block, 64-bit samples, a mono file and float output, the rate and
// blocks of one frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render_fixture.h"

namespace {

using namespace render_test;

struct Form {
  const char* name;
  std::string plugin;
  std::string resoNumber;  // how the form numbers "Reso"
  bool takes64;
};

struct Case {
  // "RESO" stands for the form's number of "Reso".
  std::vector<std::string> options;
  std::string input;
  bool in64;
};

std::vector<std::string> forForm(const Case& c, const Form& form) {
  std::vector<std::string> options;
  for (std::string o : c.options) {
    if (o.rfind("RESO=", 0) == 0) o = form.resoNumber + o.substr(4);
    options.push_back(o);
  }
  options.insert(options.end(), {"--precision", c.in64 ? "64" : "32"});
  return options;
}

TEST_F(RenderTest, EachOfOurPluginFormsRendersTheSameAudioAsOurVst2Plugin) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 2, 2));
  writeAudio(path("mono.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, testSignal(kRate / 4, 1));
  const Form vst2 = {"VST 2", KALTRO_VST_PLUGIN_PATH, "1", true};
  const std::vector<Form> forms = {
      {"VST 3", KALTRO_VST3_BUNDLE, "1", true},
      {"CLAP", KALTRO_CLAP_MODULE, "1", true},
      {"LV2", KALTRO_LV2_BUNDLE, "5", false},  // its controls are ports 4 to 6
      {"CLAP, named as on Windows", path("Kaltro.CLAP"), "1", true},
  };
  std::filesystem::copy_file(KALTRO_CLAP_MODULE, path("Kaltro.CLAP"));
  const std::vector<Case> cases = {
      {{}, "in.wav", false},
      {{"--param", "Freq=0.3", "--param", "RESO=0.9"}, "in.wav", false},
      {{"--ramp", "Freq=0.1:0.9", "--ramp", "Output=1:0.4", "--block", "64"}, "in.wav", false},
      {{"--ramp", "freq=0.9:0.2", "--param", "Reso=0.7", "--block", "1000"}, "in.wav", true},
      {{"--ramp", "Reso=0:1", "--param", "output=0.7", "--block", "37", "--float-wav"}, "mono.wav", false},
      {{"--param", "reso=0.95", "--rate", "96000", "--block", "1"}, "mono.wav", false},
  };
  std::vector<double> untouched;
  for (const Case& c : cases) {
    std::vector<std::string> reference = forForm(c, vst2);
    SCOPED_TRACE(renderLine(reference) + " " + c.input);
    reference.insert(reference.end(), {vst2.plugin, path(c.input), path("vst2.wav")});
    expectRenders(reference);
    // Samples, not file bytes: a float WAV's PEAK chunk holds the time it was written.
    const Audio want = readAudio(path("vst2.wav"));
    for (const Form& form : forms) {
      if (c.in64 && !form.takes64) continue;
      SCOPED_TRACE(form.name);
      std::vector<std::string> args = forForm(c, form);
      args.insert(args.end(), {form.plugin, path(c.input), path("form.wav")});
      expectRenders(args);
      const Audio got = readAudio(path("form.wav"));
      EXPECT_EQ(got.format, want.format);
      EXPECT_EQ(got.channels, want.channels);
      EXPECT_EQ(got.rate, want.rate);
      EXPECT_TRUE(got.samples == want.samples) << "the " << form.name << " render differs from the VST 2 one";
    }
    // The options reach the plug-in: no case renders as the first, plain one does.
    if (untouched.empty()) {
      untouched = want.samples;
    } else if (c.input == "in.wav") {
      EXPECT_FALSE(want.samples == untouched);
    }
  }
}

}  // namespace
