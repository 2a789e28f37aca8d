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
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "built_vst_plugin.h"
#include "kaltro/version.h"
#include "render_fixture.h"
#include "vsthost/hosted_effect.h"

namespace {

namespace fs = std::filesystem;
using namespace render_test;

// Runs the renderer on short sound files made in the fixture's folder and checks the files,
// messages and exit status that come back. Most tests follow one path: writeAudio makes the input,
// render or expectRenders runs the tool, and readAudio or fileBytes reads the result. What our own
// plug-in should give comes from processDirectly, which drives it block by block in this process,
// and sameBits compares the two. Where routing, formats, clipping or ramps are tested, a probe
// plug-in with a known output stands in, so the expected samples can be worked out by hand. The
// refusal test also checks that the inputs are unchanged and no output is left behind.
std::vector<float> readFloats(const std::string& path) {
  const Audio audio = readAudio(path);
  return std::vector<float>(audio.samples.begin(), audio.samples.end());  // exact for float files
}

::testing::AssertionResult sameBits(const std::vector<float>& expected, const std::vector<float>& actual) {
  // The loop below indexes both vectors by the first one's size, so unequal lengths have to be
  // turned away here.
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure() << "sizes differ: " << expected.size() << " vs " << actual.size();
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    // Comparing bytes is stricter than ==, which would take 0.0 and -0.0 as equal, and it lets a
    // NaN match the same NaN.
    if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0) {
      return ::testing::AssertionFailure() << "sample " << i << " differs: expected " << expected[i] << ", got "
                                           << actual[i];
    }
  }
  return ::testing::AssertionSuccess();
}

vsthost::PluginModule& kaltroModule() { return kaltro_test::plugin(); }

// The settings of one direct run, which have to mirror the renderer's options for the results to
// agree. channels is that of the file, 1 or 2; the plug-in gets two inputs either way. hostRate is
// only what the plug-in is told, and nothing is resampled to it.
struct DirectRun {
  int channels;
  bool doublePrecision;
  int blockSize;
  float hostRate;
  std::vector<std::pair<int, float>> params;
  bool settle;  // one block of silence first, its output dropped
};

// Our plug-in as a host drives it, from the state a fresh renderer starts
// in: rand() seeded with 1 just before the effect is made.
template <typename Sample>
std::vector<float> processDirectly(const std::vector<float>& interleaved, const DirectRun& run) {
  // The test makes one effect after another in this process, so without a new seed the later ones
  // would start from wherever rand() had got to. A renderer is a new process for each case and
  // starts as if seeded with 1.
  std::srand(1);
  std::string error;
  auto effect = vsthost::HostedEffect::create(kaltroModule(), error);
  if (!effect) {
    ADD_FAILURE() << error;
    return {};
  }
  // The precision announced here has to agree with Sample, the type of the buffers passed to
  // process(). The caller chooses both from the same flag.
  effect->start(run.hostRate, run.blockSize, run.doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
  for (const auto& [index, value] : run.params) effect->setParameter(index, value);

  const size_t frames = interleaved.size() / static_cast<size_t>(run.channels);
  // Two buffers each way even for a mono file, since the plug-in is stereo. resize() fills them
  // with zeros, which the settling block below relies on.
  std::vector<Sample> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(static_cast<size_t>(run.blockSize));
    out[c].resize(static_cast<size_t>(run.blockSize));
  }
  Sample* inputs[] = {in[0].data(), in[1].data()};
  Sample* outputs[] = {out[0].data(), out[1].data()};
  // The inputs are still all zero here, so this has to come before the loop that fills them. What
  // it writes to the outputs is overwritten by the first real block.
  if (run.settle) {
    EXPECT_TRUE(effect->process(inputs, outputs, run.blockSize));
  }
  std::vector<float> result;
  for (size_t start = 0; start < frames; start += static_cast<size_t>(run.blockSize)) {
    // The last block is cut to the frames that are left: 22050 frames in blocks of 100 make 220
    // full blocks and one of 50. The buffers keep old samples past n, but process() is told n and
    // they are not used.
    const size_t n = std::min(frames - start, static_cast<size_t>(run.blockSize));
    for (size_t i = 0; i < n; ++i) {
      in[0][i] = interleaved[(start + i) * run.channels];
      // A mono file feeds the same sample to both inputs.
      in[1][i] = run.channels == 2 ? interleaved[(start + i) * 2 + 1] : in[0][i];
    }
    EXPECT_TRUE(effect->process(inputs, outputs, static_cast<int32_t>(n)));
    for (size_t i = 0; i < n; ++i) {
      // For a mono file only the left output is kept. Samples of a 64-bit run are narrowed to
      // float here, as they are when the renderer writes them to a float file.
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
    bool settle;                                // false: --no-settle
  };
  // args and params state the same settings twice, once for the command line and once for
  // setParameter, and have to be changed together. The third row names its parameters in three
  // ways: by name, by index, and by name in another case, where "output" is parameter 2.
  const std::vector<Case> cases = {
      {"stereo, defaults", 2, false, 512, 0, {}, {}, true},
      {"stereo, defaults, from the first call", 2, false, 512, 0, {}, {}, false},
      {"stereo, names and indices, a block that leaves a short last one, 48 kHz host",
       2, false, 100, 48000, {"--param", "Freq=0.3", "--param", "1=0.8", "--param", "output=0.5"},
       {{0, 0.3f}, {1, 0.8f}, {2, 0.5f}}, true},
      {"stereo, 64-bit", 2, true, 256, 0, {"--param", "Freq=0.8", "--param", "Reso=0.95"}, {{0, 0.8f}, {1, 0.95f}},
       false},
      {"mono", 1, false, 333, 0, {"--param", "Reso=0.9"}, {{1, 0.9f}}, true},
      {"mono, 64-bit, one frame per block", 1, true, 1, 0, {"--param", "Freq=0.15"}, {{0, 0.15f}}, true},
  };
  const size_t frames = kRate / 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> signal = testSignal(frames, c.channels);
    writeAudio(path("in.wav"), kFloatWav, c.channels, signal);

    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--block", std::to_string(c.blockSize), "--precision", c.doublePrecision ? "64" : "32"});
    if (!c.settle) args.push_back("--no-settle");
    if (c.hostRate > 0) args.insert(args.end(), {"--rate", std::to_string(static_cast<int>(c.hostRate))});
    args.insert(args.end(), {KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("out.wav")});
    expectRenders(args);

    const Audio out = readAudio(path("out.wav"));
    // The input is a plain float WAV, yet the output has the extensible kind of format chunk.
    EXPECT_EQ(out.format, kFloatWavex);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.rate, kRate);  // the host rate is only what the plug-in is told
    // The file holds floats, so the signal is narrowed the same way before it goes to the plug-in
    // directly. Feeding the doubles to a 64-bit run would give it input the renderer never saw.
    const std::vector<float> input(signal.begin(), signal.end());
    const DirectRun direct{c.channels, c.doublePrecision, c.blockSize, c.hostRate > 0 ? c.hostRate : kRate, c.params,
                           c.settle};
    const std::vector<float> expected =
        c.doublePrecision ? processDirectly<double>(input, direct) : processDirectly<float>(input, direct);
    EXPECT_TRUE(sameBits(expected, readFloats(path("out.wav"))));
    // Without this, a plug-in that passed its input straight through would satisfy the comparison
    // above and prove little.
    EXPECT_FALSE(sameBits(input, expected));  // the filter did something
  }
}

TEST_F(RenderTest, OutputsTakeTheFormatTheirNameSaysWithChannelsRoutedAsTheProbeShows) {
  // The probe's output k is its input k+1: a stereo file comes back with
  // its channels swapped, and a mono file, fed to both inputs, unchanged.
  constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16, kWav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kFlac24 = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  struct Case {
    const char* input;
    int inputFormat;
    int channels;
    std::vector<std::string> options;
    const char* output;
    int expected;
  };
  const Case cases[] = {
      // no extension, or the input's container: the input's format
      {"in.wav", kWav16, 2, {}, "out", kWav16},
      {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, {}, "out", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"in.flac", kFlac24, 1, {}, "out", kFlac24},
      {"in.wav", kWav24, 2, {}, "out.wav", kWav24},
      {"in.wav", kFloatWav, 1, {}, "out.wav", kFloatWavex},
      // another container, by the extension in any case, at the input's depth where it holds it
      {"in.flac", kFlac16, 2, {}, "out.wav", kWav16},
      {"in.flac", kFlac24, 2, {}, "out.WAV", kWav24},
      {"in.wav", kWav16, 2, {}, "out.flac", kFlac16},
      {"in.wav", kWav24, 1, {}, "out.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"in.flac", kFlac16, 2, {}, "out.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
      {"in.wav", kFloatWav, 2, {}, "out.w64", SF_FORMAT_W64 | SF_FORMAT_FLOAT},
      {"in.wav", kWav16, 2, {}, "out.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
      // else the nearest depth the container holds
      {"in.wav", kFloatWav, 2, {}, "out.flac", kFlac24},
      // the samples asked for
      {"in.flac", kFlac16, 2, {"--bits", "24"}, "out.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"in.wav", kWav24, 2, {"--bits", "16"}, "out.flac", kFlac16},
      {"in.wav", kWav16, 1, {"--bits", "32"}, "out.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32},
      {"in.flac", kFlac16, 2, {"--float"}, "out.wav", kFloatWavex},
      {"in.flac", kFlac16, 2, {"--float-wav"}, "out", kFloatWavex},
      {"in.flac", kFlac16, 2, {"--float"}, "out.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(renderLine(c.options) + " " + c.input + " " + c.output);
    // The input is written anew for each case, because the same name comes back with another
    // sample format or channel count.
    writeAudio(path(c.input), c.inputFormat, c.channels, testSignal(5000, c.channels));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {PROBE_PLUGIN_PATH, path(c.input), path(c.output)});
    expectRenders(args);

    // The input is read back from its file, so the output is compared with what the renderer read
    // and not with the signal before it was stored. Equality is exact even from 24 to 16 bits,
    // which needs testSignal's values to be ones that a 16-bit sample holds.
    const Audio in = readAudio(path(c.input));
    const Audio out = readAudio(path(c.output));
    EXPECT_EQ(out.format, c.expected) << std::hex << out.format;
    ASSERT_EQ(out.channels, c.channels);
    ASSERT_EQ(out.frames(), in.frames());
    size_t mismatches = 0;
    for (size_t i = 0; i < in.frames(); ++i) {
      // For stereo, output 0 is compared with input 1 and output 1 with input 0; for mono the
      // remainder is 0, the channel itself. The mismatches are counted so that a wrong render
      // gives one failure instead of thousands.
      for (int ch = 0; ch < c.channels; ++ch) mismatches += out.at(i, ch) != in.at(i, (ch + 1) % c.channels);
    }
    EXPECT_EQ(mismatches, 0u);
    // Names recur from case to case, so both files go; a render that wrote nothing could otherwise
    // be judged by the output of an earlier case.
    fs::remove(path(c.input));
    fs::remove(path(c.output));
  }
}

TEST_F(RenderTest, LossyContainersGetTheirCodec) {
  writeAudio(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, testSignal(kRate / 4, 2));
  struct Case {
    const char* output;
    int expected;
  };
  // The codecs change the samples, so only the format, the channels and the length are checked,
  // and the length only from below.
  const Case cases[] = {
      {"out.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"out.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    expectRenders({PROBE_PLUGIN_PATH, path("in.wav"), path(c.output)});
    const Audio out = readAudio(path(c.output));
    EXPECT_EQ(out.format, c.expected) << std::hex << out.format;
    EXPECT_EQ(out.channels, 2);
    EXPECT_GE(out.frames(), static_cast<size_t>(kRate / 4));  // MP3 pads its last frame
  }
}

// The format chunk of a float WAV: WAVE_FORMAT_EXTENSIBLE (0xFFFE), 32 valid
// bits, and the IEEE float sub-format, whose GUID is 00000003-0000-0010-8000-
// 00AA00389B71.
TEST_F(RenderTest, FloatWavsHaveTheExtensibleFormatChunk) {
  writeAudio(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, testSignal(1000, 2));
  expectRenders({"--float", PROBE_PLUGIN_PATH, path("in.wav"), path("out.wav")});
  const std::string bytes = fileBytes(path("out.wav"));
  // The last field read below is the sub-format, 16 bytes from offset 44, so 60 bytes are needed.
  ASSERT_GE(bytes.size(), 60u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // This also pins the format chunk to the place right after the RIFF header, on which the fixed
  // offsets below depend.
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  // WAV fields are little-endian, low byte first. The casts to uint8_t keep a byte above 0x7F from
  // being sign-extended where char is signed: FE FF has to read as 0xFFFE.
  const auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  // The 40 bytes are the 16 of the basic format, 2 for the extension's size and the 22 of the
  // extension. The field has four bytes, of which the lower two are read.
  EXPECT_EQ(u16(16), 40u) << "the format chunk's size";
  EXPECT_EQ(u16(20), 0xFFFEu) << "the format tag";
  EXPECT_EQ(u16(34), 32u) << "bits per sample";
  EXPECT_EQ(u16(36), 22u) << "the extension's size";
  EXPECT_EQ(u16(38), 32u) << "valid bits per sample";
  // The first three fields of the GUID are stored low byte first and the last eight bytes in the
  // order they are written, so it begins with 03 and not with 00.
  const unsigned char kIeeeFloat[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  // The length is given because the bytes contain zeros, at the first of which a plain C string
  // would end.
  EXPECT_EQ(bytes.substr(44, 16), std::string(reinterpret_cast<const char*>(kIeeeFloat), 16));
}

TEST_F(RenderTest, IntegerFormatsClipAtFullScaleInsteadOfWrappingAndSaySo) {
  // Through the probe: left 1.5 below full scale, right 0.75 + 0.5 above it.
  std::vector<double> samples;
  // The channels are put in the other way round, since the probe swaps them: -1.5 comes out on the
  // left, and 0.75 with the offset of 0.5, so 1.25, on the right.
  for (int i = 0; i < 1000; ++i) samples.insert(samples.end(), {0.75, -1.5});
  writeAudio(path("in.wav"), kFloatWav, 2, samples);
  struct Case {
    std::vector<std::string> options;
    double top;  // the largest value the samples hold
    bool clips;
  };
  // Fixed-point samples reach -1.0 but stop one step short of +1.0: at 16 bits the top is
  // 32767/32768, about 0.99997. A sample that wrapped would come out with the wrong sign. The
  // float row does not clip, so its top is not used.
  const Case cases[] = {
      {{"--bits", "16"}, 0x7FFF / 0x1p15, true},
      {{"--bits", "24"}, 0x7FFFFF / 0x1p23, true},
      {{"--bits", "32"}, 0x7FFFFFFF / 0x1p31, true},
      {{"--float"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(renderLine(c.options));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--param", "right offset=0.5", PROBE_PLUGIN_PATH, path("in.wav"), path("out.wav")});
    const Run r = render(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const Audio out = readAudio(path("out.wav"));
    ASSERT_EQ(out.frames(), 1000u);
    for (size_t i = 0; i < out.frames(); ++i) {
      ASSERT_EQ(out.at(i, 0), c.clips ? -1.0 : -1.5) << "frame " << i;
      ASSERT_EQ(out.at(i, 1), c.clips ? c.top : 1.25) << "frame " << i;
    }
    // Off a terminal, the summary only where samples were clipped: one line.
    if (c.clips) {
      // Searching backwards from position 0 can only match at the very start, so this tests the
      // beginning of the line. The time taken varies from run to run and is left out, between this
      // part and the end checked next.
      EXPECT_EQ(r.err.rfind("kaltro-render: out.wav: 1000 frames (0:00) in ", 0), 0u) << r.err;
      // The peak is the 1.5 on the left, 20 log10(1.5) or +3.5 dBFS. Both channels are out of
      // range in each of the 1000 frames, which makes 2000 clipped samples.
      const std::string end = "; peak +3.5 dBFS; 2000 samples clipped at full scale\n";
      EXPECT_EQ(r.err.find(end), r.err.size() - end.size()) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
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
  // 1000 frames in blocks of 64 are 15 full blocks and one of 40, so 16. A block of the file's
  // exact length and one longer than the file both give a single block.
  for (const Case c : {Case{64, 16}, Case{1000, 1}, Case{4096, 1}}) {
    SCOPED_TRACE("block size " + std::to_string(c.blockSize));
    expectRenders({"--ramp", "Left Offset=0.2:0.9", "--param", "1=0.25", "--block", std::to_string(c.blockSize),
                   PROBE_PLUGIN_PATH, path("in.wav"), path("out.wav")});
    const Audio out = readAudio(path("out.wav"));
    ASSERT_EQ(out.frames(), frames);
    std::vector<double> seen;
    for (size_t start = 0; start < frames; start += static_cast<size_t>(c.blockSize)) {
      const size_t end = std::min(frames, start + static_cast<size_t>(c.blockSize));
      // The block's first sample stands for the whole block, and the loop below checks that the
      // others equal it.
      const double v = out.at(start, 0);
      for (size_t i = start; i < end; ++i) {
        ASSERT_EQ(out.at(i, 0), v) << "frame " << i << ": the value changed within a block";
        ASSERT_EQ(out.at(i, 1), 0.25f) << "frame " << i << ": a fixed parameter moved";
      }
      // Each block sees the line's value at its own last frame.
      EXPECT_NEAR(v, 0.2 + 0.7 * static_cast<double>(end - 1) / (frames - 1), 1e-6) << "block at " << start;
      // The first block has no earlier value to exceed.
      if (!seen.empty()) {
        EXPECT_GT(v, seen.back());
      }
      seen.push_back(v);
    }
    EXPECT_EQ(seen.size(), c.blocks);
    // The f matters: the file holds floats, and 0.9f widened to double is not equal to the double
    // 0.9.
    EXPECT_EQ(seen.back(), 0.9f);
  }
}

TEST_F(RenderTest, ARampChangesWhatOurPluginRenders) {
  writeAudio(path("in.wav"), kFloatWav, 2, testSignal(kRate / 2, 2));
  expectRenders({"--param", "Freq=0.2", KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("fixed.wav")});
  expectRenders({"--ramp", "Freq=0.2:0.8", KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("ramp.wav")});
  // A ramp between equal ends has to render the same bits as the fixed value, which shows that
  // setting the parameter block by block does not itself change the sound. Each run has its own
  // output, since they are compared only after all three are done.
  expectRenders({"--ramp", "Freq=0.2:0.2", KALTRO_VST_PLUGIN_PATH, path("in.wav"), path("flat.wav")});
  EXPECT_FALSE(sameBits(readFloats(path("fixed.wav")), readFloats(path("ramp.wav"))));
  EXPECT_TRUE(sameBits(readFloats(path("fixed.wav")), readFloats(path("flat.wav"))));
}

TEST_F(RenderTest, OnATerminalProgressShowsTheSpeedAndTimeLeftAndEndsInOneSummaryLine) {
  // Six seconds through a probe that takes 2 ms a block: about a second.
  writeAudio(path("long.wav"), kFloatWav, 1, std::vector<double>(6 * kRate, 0.0));
  const Run shown = renderOnTerminal({PROBE_SLOW_PLUGIN_PATH, path("long.wav"), path("out.wav")});
  EXPECT_EQ(shown.status, 0) << shown.out;
  // The carriage return goes back to the start of the line so that each text replaces the one
  // before, and the escape sequence \x1b[K clears what a longer text left behind it.
  const std::regex progress(
      R"(\rkaltro-render: out\.wav +[0-9]+%, [0-9]+\.[0-9]x real time, [0-9]+:[0-9]{2} left\x1b\[K)");
  EXPECT_TRUE(std::regex_search(shown.out, progress)) << shown.out;
  // The line cleared, and the summary alone after it (the terminal ends its
  // lines in \r\n).
  const std::regex summary(
      R"(\r\x1b\[Kkaltro-render: out\.wav: 264600 frames \(0:06\) in [0-9]+\.[0-9]{2} s, [0-9]+\.[0-9]x real time; )"
      R"(silent\r\n$)");
  EXPECT_TRUE(std::regex_search(shown.out, summary)) << shown.out;
  // A single newline in everything shown means that the progress texts did not scroll the
  // terminal.
  EXPECT_EQ(std::count(shown.out.begin(), shown.out.end(), '\n'), 1) << shown.out;

  // Quiet, or off a terminal: nothing.
  const Run quiet = renderOnTerminal({"--quiet", PROBE_SLOW_PLUGIN_PATH, path("long.wav"), path("out.wav")});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  expectRenders({PROBE_SLOW_PLUGIN_PATH, path("long.wav"), path("out.wav")});
}

TEST_F(RenderTest, RefusesWhatItCannotDoAndLeavesItsInputsAlone) {
  const std::string kaltro = KALTRO_VST_PLUGIN_PATH;
  const std::string in = path("in.wav"), out = path("out.wav");
  writeAudio(in, kFloatWav, 2, testSignal(4410, 2));
  writeAudio(path("three.wav"), kFloatWav, 3, std::vector<double>(300, 0.1));
  std::ofstream(path("text.wav")) << "not audio\n";
  fs::create_directory(path("sub"));
  fs::create_directory(path("folder.wav"));
  // The symbolic link, the hard link and, further down, sub/../in.wav all lead to the input under
  // another path, so comparing the paths as text would not find them equal.
  fs::create_symlink(in, path("link.wav"));
  fs::create_hard_link(in, path("hard.wav"));
  // A copy, because one case below names the plug-in as its own output; if that were not refused,
  // the built probe that other tests use would be lost.
  fs::copy_file(PROBE_PLUGIN_PATH, path("plug.so"));
  fs::copy_file(NOT_A_PLUGIN_PATH, path("NoFactory.vst3"));
  // A bundle that has a binary for Windows alone, so the one for this platform is missing although
  // the folder looks like a VST 3 plug-in.
  fs::create_directories(path("Elsewhere.vst3/Contents/x86_64-win"));
  std::ofstream(path("Elsewhere.vst3/Contents/x86_64-win/Elsewhere.vst3")) << "MZ";
  // Taken before the first run, as the reference for the check after each one.
  const std::string inputBytes = fileBytes(in), pluginBytes = fileBytes(path("plug.so"));

  // The message is a part to be found in the error text, not the whole of it. In the table, status
  // 2 goes with arguments, parameters and formats that cannot be used, and status 1 with files and
  // plug-ins that fail.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Apart from what it tests, a row uses arguments that would work, so that its message comes from
  // the one thing wrong. Block sizes 0 and 65537 lie just outside the range of 1 to 65536. Freq
  // and 0 are the same parameter, so setting one by --param and the other by --ramp counts as
  // setting it twice. The rows share one folder and one set of inputs, so a row that changed them
  // would disturb those after it.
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
      {{"--bits", "12", kaltro, in, out}, 2, "--bits: '12' is not 16, 24 or 32"},
      {{"--bits", "16", "--float", kaltro, in, out}, 2, "--bits and --float each pick the samples: give one"},
      {{"--version=1", kaltro, in, out}, 2, "--version takes no value"},
      {{"--list"}, 2, "--list needs PLUGIN"},
      {{"--list", kaltro, in}, 2, "--list takes PLUGIN alone, not " + in},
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
      // formats OUTPUT cannot take
      {{kaltro, in, path("out.mp4")}, 2,
       "cannot tell what to write from " + path("out.mp4") + "'s extension .mp4: the extensions libsndfile writes "
       "here are .aif .aifc .aiff"},
      {{"--bits", "32", kaltro, in, path("out.flac")}, 2,
       "FLAC files cannot hold 32-bit integer samples: they hold 8-bit, 16-bit and 24-bit integer samples"},
      {{"--float", kaltro, in, path("out.flac")}, 2, "FLAC files cannot hold 32-bit float samples"},
      {{"--bits", "16", kaltro, in, path("out.ogg")}, 2,
       ".ogg files hold Vorbis data, which has no bit depth: leave out --bits and --float"},
      // plug-ins, and what is none: told before anything is loaded
      {{path("missing.so"), in, out}, 1, "kaltro-render: " + path("missing.so") + ": no such file\n"},
      {{"--list", path("missing.so")}, 1, "kaltro-render: " + path("missing.so") + ": no such file\n"},
      {{path("sub"), in, out}, 1,
       path("sub") + " is a folder but no plug-in bundle: a VST 3 bundle ends in .vst3 or holds Contents/, an LV2 "
       "bundle ends in .lv2 or holds manifest.ttl"},
      {{in, kaltro, out}, 1,
       "kaltro-render: " + in + " is a sound file (WAV), not a plug-in: are the arguments in the wrong order?\n"},
      {{path("text.wav"), in, out}, 1, "cannot load " + path("text.wav")},
      {{NOT_A_PLUGIN_PATH, in, out}, 1, "is no VST 2 plug-in"},
      {{PROBE_MONO_PLUGIN_PATH, in, out}, 1, "1 input(s) and 1 output(s): too few for a stereo file"},
      {{path("missing.vst3"), in, out}, 1, path("missing.vst3") + ": no such file"},
      {{path("Elsewhere.vst3"), in, out}, 1,
       path("Elsewhere.vst3") + " has no binary for this platform: Contents/" KALTRO_LINUX_ARCH "/Elsewhere.so is missing"},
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
    // Checked after every row, so the trace names the command that changed the file.
    EXPECT_EQ(fileBytes(in), inputBytes);
    EXPECT_EQ(fileBytes(path("plug.so")), pluginBytes);
    // The stem leaves out the extension, so this finds out.wav as well as out.mp4, out.flac or
    // out.ogg, and a refused run may not leave even a partial file.
    for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_NE(entry.path().stem(), "out") << entry.path();
  }
}

TEST_F(RenderTest, HelpAndVersionGoToStandardOutput) {
  // Starts with the space that follows the tool's name, as both tools print the same text after
  // it.
  const std::string version = std::string(" (Kaltro) ") + kaltro::kVersionText + "\n";
  for (const auto& [tool, name] : {std::pair{KALTRO_RENDER_PATH, "kaltro-render"},
                                   std::pair{KALTRO_DEMO_SIGNAL_PATH, "kaltro-demo-signal"}}) {
    SCOPED_TRACE(name);
    for (const char* option : {"--help", "-h"}) {
      const Run help = run(tool, {option});
      EXPECT_EQ(help.status, 0);
      EXPECT_EQ(help.err, "");
      // A match at position 0 only: the usage line has to come first and name the tool that was
      // run.
      EXPECT_EQ(help.out.rfind(std::string("usage: ") + name + " ", 0), 0u) << help.out;
    }
    const Run shown = run(tool, {"--version"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out, name + version);
  }
  // Every format it loads, every option, and the extensions it writes.
  const std::string help = render({"--help"}).out;
  // Some of these end in a space so that a longer word cannot stand in for them: "--float" alone
  // would also be found in --float-wav.
  for (const char* told :
       {"VST 2 ", "VST 3 ", "CLAP ", "LV2 ", "Windows DLL", "under wine", "--param NAME=VALUE", "--ramp NAME=FROM:TO",
        "--no-settle", "--list", "--bits 16|24|32", "--float ", "--float-wav", "--rate HZ", "--block N",
        "--precision 32|64", "--seed N", "--wine 64|32", "--wine-host EXE", "--quiet", "--help", "--version",
        " .flac", " .ogg", " .wav", "WAVE_FORMAT_EXTENSIBLE", "one block of silence", "times real time"}) {
    EXPECT_NE(help.find(told), std::string::npos) << told;
  }
}

}  // namespace
