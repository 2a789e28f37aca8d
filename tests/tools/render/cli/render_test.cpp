// kaltro-render run as a user runs it: renders of our plug-in against the
// same plug-in driven directly through the test host, renders through a
// probe plug-in whose output shows the routing and the parameter values it
// was given, and the invocations the renderer refuses.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "built_vst_plugin.h"
#include "render_fixture.h"
#include "vsthost/hosted_effect.h"

namespace {

namespace fs = std::filesystem;
using namespace render_test;

std::vector<float> readFloats(const std::string& path) {
  const Audio audio = readAudio(path);
  return std::vector<float>(audio.samples.begin(), audio.samples.end());  // exact for float files
}

::testing::AssertionResult sameBits(const std::vector<float>& expected, const std::vector<float>& actual) {
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure() << "sizes differ: " << expected.size() << " vs " << actual.size();
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0) {
      return ::testing::AssertionFailure() << "sample " << i << " differs: expected " << expected[i] << ", got "
                                           << actual[i];
    }
  }
  return ::testing::AssertionSuccess();
}

vsthost::PluginModule& kaltroModule() { return kaltro_test::plugin(); }

struct DirectRun {
  int channels;
  bool doublePrecision;
  int blockSize;
  float hostRate;
  std::vector<std::pair<int, float>> params;
};

// Our plug-in as a host drives it, from the state a fresh renderer starts
// in: rand() seeded with 1 just before the effect is made.
template <typename Sample>
std::vector<float> processDirectly(const std::vector<float>& interleaved, const DirectRun& run) {
  std::srand(1);
  std::string error;
  auto effect = vsthost::HostedEffect::create(kaltroModule(), error);
  if (!effect) {
    ADD_FAILURE() << error;
    return {};
  }
  effect->start(run.hostRate, run.blockSize, run.doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
  for (const auto& [index, value] : run.params) effect->setParameter(index, value);

  const size_t frames = interleaved.size() / static_cast<size_t>(run.channels);
  std::vector<Sample> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(static_cast<size_t>(run.blockSize));
    out[c].resize(static_cast<size_t>(run.blockSize));
  }
  Sample* inputs[] = {in[0].data(), in[1].data()};
  Sample* outputs[] = {out[0].data(), out[1].data()};
  std::vector<float> result;
  for (size_t start = 0; start < frames; start += static_cast<size_t>(run.blockSize)) {
    const size_t n = std::min(frames - start, static_cast<size_t>(run.blockSize));
    for (size_t i = 0; i < n; ++i) {
      in[0][i] = interleaved[(start + i) * run.channels];
      in[1][i] = run.channels == 2 ? interleaved[(start + i) * 2 + 1] : in[0][i];
    }
    EXPECT_TRUE(effect->process(inputs, outputs, static_cast<int32_t>(n)));
    for (size_t i = 0; i < n; ++i) {
      for (int c = 0; c < run.channels; ++c) result.push_back(static_cast<float>(out[c][i]));
    }
  }
  return result;
}

TEST_F(RenderTest, OurPluginRendersExactlyWhatItGivesWhenDrivenDirectly) {
  struct Case {
    const char* name;
    int channels;
    bool doublePrecision;
    int blockSize;
    float hostRate;  // 0: the file's
    std::vector<std::string> args;
    std::vector<std::pair<int, float>> params;  // the same, by index
  };
  const std::vector<Case> cases = {
      {"stereo, defaults", 2, false, 512, 0, {}, {}},
      {"stereo, names and indices, a block that leaves a short last one, 48 kHz host",
       2, false, 100, 48000, {"--param", "Freq=0.3", "--param", "1=0.8", "--param", "output=0.5"},
       {{0, 0.3f}, {1, 0.8f}, {2, 0.5f}}},
      {"stereo, 64-bit", 2, true, 256, 0, {"--param", "Freq=0.8", "--param", "Reso=0.95"}, {{0, 0.8f}, {1, 0.95f}}},
      {"mono", 1, false, 333, 0, {"--param", "Reso=0.9"}, {{1, 0.9f}}},
      {"mono, 64-bit, one frame per block", 1, true, 1, 0, {"--param", "Freq=0.15"}, {{0, 0.15f}}},
  };
  const size_t frames = kRate / 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> signal = testSignal(frames, c.channels);
    writeAudio(path("in.wav"), kFloatWav, c.channels, signal);

    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--block", std::to_string(c.blockSize), "--precision", c.doublePrecision ? "64" : "32"});
    if (c.hostRate > 0) args.insert(args.end(), {"--rate", std::to_string(static_cast<int>(c.hostRate))});
    args.insert(args.end(), {KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("out.wav")});
    expectRenders(args);

    const Audio out = readAudio(path("out.wav"));
    EXPECT_EQ(out.format, kFloatWav);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.rate, kRate);  // the host rate is only what the plug-in is told
    const std::vector<float> input(signal.begin(), signal.end());
    const DirectRun direct{c.channels, c.doublePrecision, c.blockSize, c.hostRate > 0 ? c.hostRate : kRate, c.params};
    const std::vector<float> expected =
        c.doublePrecision ? processDirectly<double>(input, direct) : processDirectly<float>(input, direct);
    EXPECT_TRUE(sameBits(expected, readFloats(path("out.wav"))));
    EXPECT_FALSE(sameBits(input, expected));  // the filter did something
  }
}

TEST_F(RenderTest, FilesComeBackInTheirFormatWithChannelsRoutedAsTheProbeShows) {
  // The probe's output k is its input k+1: a stereo file comes back with
  // its channels swapped, and a mono file, fed to both inputs, unchanged.
  struct Case {
    const char* name;
    const char* file;
    int format;
    int channels;
    bool floatWav;
  };
  const Case cases[] = {
      {"WAV 16-bit stereo", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, false},
      {"AIFF 24-bit stereo", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, false},
      {"FLAC 16-bit stereo", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, false},
      {"FLAC 24-bit mono", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, false},
      {"WAV float mono", "in.wav", kFloatWav, 1, false},
      {"FLAC 16-bit stereo to float WAV", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeAudio(path(c.file), c.format, c.channels, testSignal(5000, c.channels));
    std::vector<std::string> args = {PROBE_PLUGIN_PATH, path(c.file), path("out")};
    if (c.floatWav) args.insert(args.begin(), "--float-wav");
    expectRenders(args);

    const Audio in = readAudio(path(c.file));
    const Audio out = readAudio(path("out"));
    EXPECT_EQ(out.format, c.floatWav ? kFloatWav : in.format);
    ASSERT_EQ(out.channels, c.channels);
    ASSERT_EQ(out.frames(), in.frames());
    size_t mismatches = 0;
    for (size_t i = 0; i < in.frames(); ++i) {
      for (int ch = 0; ch < c.channels; ++ch) mismatches += out.at(i, ch) != in.at(i, (ch + 1) % c.channels);
    }
    EXPECT_EQ(mismatches, 0u);
    fs::remove(path(c.file));
  }
}

TEST_F(RenderTest, IntegerFormatsClipAtFullScaleInsteadOfWrapping) {
  writeAudio(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, std::vector<double>(2000, 0.75));
  expectRenders({"--param", "left offset=0.5", PROBE_PLUGIN_PATH, path("in.wav"), path("out.wav")});
  const Audio out = readAudio(path("out.wav"));
  ASSERT_EQ(out.frames(), 1000u);
  for (size_t i = 0; i < out.frames(); ++i) {
    ASSERT_EQ(out.at(i, 0), 32767.0 / 32768.0) << "frame " << i;
    ASSERT_EQ(out.at(i, 1), 0.75) << "frame " << i;
  }
}

TEST_F(RenderTest, ARampMovesAlongALineAndItsLastBlockHoldsTheEndValue) {
  // On silence the probe's left output is the parameter each block saw.
  const size_t frames = 1000;
  writeAudio(path("in.wav"), kFloatWav, 2, std::vector<double>(2 * frames, 0.0));
  struct Case {
    int blockSize;
    size_t blocks;
  };
  for (const Case c : {Case{64, 16}, Case{1000, 1}, Case{4096, 1}}) {
    SCOPED_TRACE("block size " + std::to_string(c.blockSize));
    expectRenders({"--ramp", "Left Offset=0.2:0.9", "--param", "1=0.25", "--block", std::to_string(c.blockSize),
                   PROBE_PLUGIN_PATH, path("in.wav"), path("out.wav")});
    const Audio out = readAudio(path("out.wav"));
    ASSERT_EQ(out.frames(), frames);
    std::vector<double> seen;
    for (size_t start = 0; start < frames; start += static_cast<size_t>(c.blockSize)) {
      const size_t end = std::min(frames, start + static_cast<size_t>(c.blockSize));
      const double v = out.at(start, 0);
      for (size_t i = start; i < end; ++i) {
        ASSERT_EQ(out.at(i, 0), v) << "frame " << i << ": the value changed within a block";
        ASSERT_EQ(out.at(i, 1), 0.25f) << "frame " << i << ": a fixed parameter moved";
      }
      // Each block sees the line's value at its own last frame.
      EXPECT_NEAR(v, 0.2 + 0.7 * static_cast<double>(end - 1) / (frames - 1), 1e-6) << "block at " << start;
      if (!seen.empty()) {
        EXPECT_GT(v, seen.back());
      }
      seen.push_back(v);
    }
    EXPECT_EQ(seen.size(), c.blocks);
    EXPECT_EQ(seen.back(), 0.9f);
  }
}

TEST_F(RenderTest, ARampChangesWhatOurPluginRenders) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 2, 2));
  expectRenders({"--param", "Freq=0.2", KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("fixed.wav")});
  expectRenders({"--ramp", "Freq=0.2:0.8", KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("ramp.wav")});
  expectRenders({"--ramp", "Freq=0.2:0.2", KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("flat.wav")});
  EXPECT_FALSE(sameBits(readFloats(path("fixed.wav")), readFloats(path("ramp.wav"))));
  EXPECT_TRUE(sameBits(readFloats(path("fixed.wav")), readFloats(path("flat.wav"))));
}

TEST_F(RenderTest, LongFilesGetAProgressLineUnlessQuiet) {
  writeAudio(path("long.wav"), kFloatWav, 1, std::vector<double>(6 * kRate, 0.0));
  const Run loud = render({PROBE_PLUGIN_PATH, path("long.wav"), path("out.wav")});
  EXPECT_EQ(loud.status, 0) << loud.err;
  EXPECT_NE(loud.err.find("kaltro-render: " + path("long.wav") + " 50%\n"), std::string::npos) << loud.err;
  EXPECT_NE(loud.err.find(" 100%\n"), std::string::npos) << loud.err;
  expectRenders({"--quiet", PROBE_PLUGIN_PATH, path("long.wav"), path("out.wav")});
}

TEST_F(RenderTest, RefusesWhatItCannotDoAndLeavesItsInputsAlone) {
  const std::string kaltro = KALTRO_VST_PLUGIN_PATH;
  const std::string in = path("in.wav"), out = path("out.wav");
  writeAudio(in, kFloatWav, 2, testSignal(4410, 2));
  writeAudio(path("three.wav"), kFloatWav, 3, std::vector<double>(300, 0.1));
  std::ofstream(path("text.wav")) << "not audio\n";
  fs::create_directory(path("sub"));
  fs::create_directory(path("folder.wav"));
  fs::create_symlink(in, path("link.wav"));
  fs::create_hard_link(in, path("hard.wav"));
  fs::copy_file(PROBE_PLUGIN_PATH, path("plug.so"));
  fs::copy_file(NOT_A_PLUGIN_PATH, path("NoFactory.vst3"));
  fs::create_directories(path("Elsewhere.vst3/Contents/x86_64-win"));
  std::ofstream(path("Elsewhere.vst3/Contents/x86_64-win/Elsewhere.vst3")) << "MZ";
  const std::string inputBytes = fileBytes(in), pluginBytes = fileBytes(path("plug.so"));

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      // the command line
      {{}, 2, "usage: kaltro-render"},
      {{"--bogus", kaltro, in, out}, 2, "unknown option --bogus"},
      {{kaltro, in}, 2, "needs PLUGIN, INPUT and OUTPUT"},
      {{kaltro, in, out, "more.wav"}, 2, "too many arguments: more.wav"},
      {{kaltro, in, out, "--block"}, 2, "--block needs a value"},
      {{"--float-wav=yes", kaltro, in, out}, 2, "--float-wav takes no value"},
      {{"--block", "abc", kaltro, in, out}, 2, "--block: 'abc' is not a whole number of frames from 1 to 65536"},
      {{"--block", "0", kaltro, in, out}, 2, "--block: '0' is not"},
      {{"--block=65537", kaltro, in, out}, 2, "--block: '65537' is not"},
      {{"--block", "12.5", kaltro, in, out}, 2, "--block: '12.5' is not"},
      {{"--rate", "-44100", kaltro, in, out}, 2, "--rate: '-44100' is not a sample rate"},
      {{"--rate", "nan", kaltro, in, out}, 2, "--rate: 'nan' is not"},
      {{"--rate", "44.1k", kaltro, in, out}, 2, "--rate: '44.1k' is not"},
      {{"--precision", "16", kaltro, in, out}, 2, "--precision: '16' is neither 32 nor 64"},
      {{"--seed", "-1", kaltro, in, out}, 2, "--seed: '-1' is not a whole number"},
      {{"--param", "Freq", kaltro, in, out}, 2, "--param wants NAME=VALUE, not 'Freq'"},
      {{"--param", "=0.5", kaltro, in, out}, 2, "--param wants NAME=VALUE"},
      {{"--param", "Freq=abc", kaltro, in, out}, 2, "--param Freq: 'abc' is not a number from 0 to 1"},
      {{"--param", "Freq=", kaltro, in, out}, 2, "--param Freq: '' is not a number"},
      {{"--param", "Freq=1.5", kaltro, in, out}, 2, "--param Freq: '1.5' is not"},
      {{"--param", "Freq=-0.1", kaltro, in, out}, 2, "--param Freq: '-0.1' is not"},
      {{"--param", "Freq=inf", kaltro, in, out}, 2, "--param Freq: 'inf' is not"},
      {{"--ramp", "Freq=0.5", kaltro, in, out}, 2, "--ramp wants NAME=FROM:TO, not 'Freq=0.5'"},
      {{"--ramp", "Freq=0.5:2", kaltro, in, out}, 2, "--ramp Freq: '0.5:2' is not two numbers from 0 to 1"},
      // parameters the plug-in does not have
      {{"--param", "Nope=0.5", kaltro, in, out}, 2, "unknown parameter 'Nope'; the plug-in's parameters are:\n"
                                                    "  0  Freq\n  1  Reso\n  2  Output\n"},
      {{"--param", "3=0.5", kaltro, in, out}, 2, "there is no parameter 3"},
      {{"--param", "Freq=0.2", "--ramp", "0=0:1", kaltro, in, out}, 2, "parameter 0 (Freq) is set more than once"},
      // files
      {{kaltro, path("missing.wav"), out}, 1, "cannot read " + path("missing.wav") + ": No such file"},
      {{kaltro, path("text.wav"), out}, 1, "cannot read " + path("text.wav") + ":"},
      {{kaltro, path("folder.wav"), out}, 1, "not a regular file"},
      {{kaltro, path("three.wav"), out}, 1, "has 3 channels: only mono and stereo"},
      {{kaltro, in, "/nonexistent/out.wav"}, 1, "cannot write /nonexistent/out.wav"},
      // plug-ins
      {{path("missing.so"), in, out}, 1, "cannot load " + path("missing.so")},
      {{path("text.wav"), in, out}, 1, "cannot load " + path("text.wav")},
      {{NOT_A_PLUGIN_PATH, in, out}, 1, "is no VST 2 plug-in"},
      {{PROBE_MONO_PLUGIN_PATH, in, out}, 1, "1 input(s) and 1 output(s): too few for a stereo file"},
      {{path("missing.vst3"), in, out}, 1, "cannot load " + path("missing.vst3")},
      {{path("Elsewhere.vst3"), in, out}, 1,
       path("Elsewhere.vst3") + " has no binary for this platform: Contents/x86_64-linux/Elsewhere.so is missing"},
      {{path("NoFactory.vst3"), in, out}, 1, "is no VST 3 plug-in: it does not export GetPluginFactory"},
      {{"--param", "Nope=0.5", KALTRO_VST3_BUNDLE, in, out}, 2, "unknown parameter 'Nope'; the plug-in's parameters are:\n"
                                                                "  0  Freq\n  1  Reso\n  2  Output\n"},
      {{"--precision", "64", PROBE_PLUGIN_PATH, in, out}, 1, "cannot process 64-bit samples"},
      // never over an input, however named
      {{kaltro, in, in}, 1, "will not overwrite " + in},
      {{kaltro, in, path("link.wav")}, 1, "will not overwrite " + in},
      {{kaltro, in, path("hard.wav")}, 1, "will not overwrite " + in},
      {{kaltro, in, path("sub/../in.wav")}, 1, "will not overwrite " + in},
      {{path("plug.so"), in, path("plug.so")}, 1, "will not overwrite " + path("plug.so")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(renderLine(c.args));
    const Run r = render(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(fileBytes(in), inputBytes);
    EXPECT_EQ(fileBytes(path("plug.so")), pluginBytes);
  }
}

}  // namespace
