// The stereo loop in both precisions, against the plain reference.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "loaded_plugin.h"
#include "refused_sample_rates.h"
#include "stereo_samples.h"

namespace kaltro_test {
namespace {

using reference::StereoSamples;

// Test input: noise, a sweep, silence, full-scale steps and tiny values.
std::vector<double> testSignal(int frames, std::uint32_t seed) {
  std::vector<double> x(frames);
  for (int i = 0; i < frames; ++i) {
    seed = reference::xorshift(seed);
    const double noise = static_cast<std::int32_t>(seed) * 0x1p-31;
    switch ((i / 300) % 5) {
      case 0: x[i] = 0.5 * noise; break;
      case 1: x[i] = std::sin(0.0001 * i * i); break;
      case 2: x[i] = 0.0; break;
      case 3: x[i] = (i / 40) % 2 ? 1.0 : -1.0; break;
      default: x[i] = noise * 1e-24; break;  // below the guard threshold
    }
  }
  return x;
}

struct Call {
  int frames;
  float A, B, C;
  bool doublePrecision;
  float sampleRate;  // 0: leave as it is
};

// Runs calls through the plug-in and the reference and requires the same
// bits in every output sample.
void expectReferenceBits(const std::vector<Call>& calls, unsigned generatorSeed) {
  int total = 0;
  for (const Call& c : calls) total += c.frames > 0 ? c.frames : 0;
  const std::vector<double> left = testSignal(total, 1), right = testSignal(total, 2);
  StereoSamples<float> f32(left, right), r32(left, right);
  StereoSamples<double> f64(left, right), r64(left, right);

  SeededPair pair = createSeeded(generatorSeed);
  double rate = 44100.0;
  size_t at = 0;
  for (const Call& c : calls) {
    if (c.sampleRate > 0) {
      pair.effect->dispatch(effSetSampleRate, 0, 0, nullptr, c.sampleRate);
      rate = c.sampleRate;
    }
    pair.effect->setParameter(0, c.A);
    pair.effect->setParameter(1, c.B);
    pair.effect->setParameter(2, c.C);
    for (auto* b : {&f32, &r32}) b->pointAt(at);
    for (auto* b : {&f64, &r64}) b->pointAt(at);
    const int n = c.frames > 0 ? c.frames : 0;
    if (c.doublePrecision) {
      pair.effect->process(f64.inputs, f64.outputs, c.frames);
      pair.reference.run(r64.inputs, r64.outputs, n, c.A, c.B, c.C, rate, false);
    } else {
      pair.effect->process(f32.inputs, f32.outputs, c.frames);
      pair.reference.run(r32.inputs, r32.outputs, n, c.A, c.B, c.C, rate, true);
    }
    at += n;
  }
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_EQ(0, std::memcmp(r32.out[ch].data(), f32.out[ch].data(), total * sizeof(float))) << "32-bit ch " << ch;
    EXPECT_EQ(0, std::memcmp(r64.out[ch].data(), f64.out[ch].data(), total * sizeof(double))) << "64-bit ch " << ch;
  }
}

// effSetSampleRate has no answer: a rate no host runs at is ignored, and the
// effect sounds at the rate it had.
TEST(KaltroVstProcess, IgnoresARateThatIsNone) {
  const std::vector<double> x = testSignal(700, 3);
  for (double bad : kRefusedSampleRates) {
    SCOPED_TRACE(bad);
    SeededPair pair = createSeeded(31);
    pair.effect->dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    pair.effect->dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(bad));
    StereoSamples<float> got(x, x), want(x, x);
    pair.effect->process(got.inputs, got.outputs, 700);
    pair.reference.run(want.inputs, want.outputs, 700, 0.5f, 0.5f, 1.0f, 48000.0, true);
    EXPECT_EQ(want.out[0], got.out[0]);
    EXPECT_EQ(want.out[1], got.out[1]);
  }
}

TEST(KaltroVstProcess, MatchesThePlainReferenceBitForBit) {
  expectReferenceBits(
      {
          {512, 0.5f, 0.5f, 1.0f, false, 0},    // first call glides from the initial constants
          {333, 0.8f, 0.9f, 0.7f, false, 0},
          {1, 0.2f, 1.0f, 1.0f, false, 0},       // B = 1: damping clamped, gain about 31.6
          {0, 0.3f, 0.2f, 0.5f, false, 0},       // empty calls still move the glide
          {0, 0.9f, 0.4f, 0.6f, true, 0},
          {777, 0.6f, 0.95f, 0.9f, true, 0},     // 64-bit: the dither states still advance
          {600, 0.6f, 0.95f, 0.9f, false, 0},    // ... so 32-bit carries on their sequence
          {256, 1.0f, 0.0f, 0.3f, false, 48000},
          {1024, 0.4f, 0.7f, 1.0f, true, 96000},
          {-5, 0.5f, 0.5f, 1.0f, false, 44100},  // negative counts write nothing
          {97, 0.5f, 0.5f, 1.0f, false, 0},
      },
      1234);
}

TEST(KaltroVstProcess, InPlaceGivesTheSameAsSeparateBuffers) {
  const std::vector<double> left = testSignal(2000, 5), right = testSignal(2000, 6);
  for (bool doublePrecision : {false, true}) {
    SeededPair separate = createSeeded(7), inPlace = createSeeded(7);
    StereoSamples<float> s32(left, right), p32(left, right);
    StereoSamples<double> s64(left, right), p64(left, right);
    for (size_t at = 0; at < 2000; at += 500) {
      s32.pointAt(at), p32.pointAt(at), s64.pointAt(at), p64.pointAt(at);
      if (doublePrecision) {
        separate.effect->process(s64.inputs, s64.outputs, 500);
        inPlace.effect->process(p64.inputs, p64.inputs, 500);
      } else {
        separate.effect->process(s32.inputs, s32.outputs, 500);
        inPlace.effect->process(p32.inputs, p32.inputs, 500);
      }
    }
    for (int ch = 0; ch < 2; ++ch) {
      if (doublePrecision)
        EXPECT_EQ(s64.out[ch], p64.in[ch]);
      else
        EXPECT_EQ(s32.out[ch], p32.in[ch]);
    }
  }
}

TEST(KaltroVstProcess, FloatAndDoubleDifferOnlyByDitherAndRounding) {
  const std::vector<double> left = testSignal(3000, 8), right = testSignal(3000, 9);
  SeededPair asFloat = createSeeded(11), asDouble = createSeeded(11);
  // Inputs that a float holds exactly, so only the output side differs.
  std::vector<double> l(left.begin(), left.end()), r(right.begin(), right.end());
  for (auto* v : {&l, &r})
    for (double& x : *v) x = static_cast<float>(x);
  StereoSamples<float> f(l, r);
  StereoSamples<double> d(l, r);
  asFloat.effect->process(f.inputs, f.outputs, 3000);
  asDouble.effect->process(d.inputs, d.outputs, 3000);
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

TEST(KaltroVstProcess, ChannelsStayApart) {
  const std::vector<double> signal = testSignal(4000, 3), silence(4000, 0.0);
  SeededPair loud = createSeeded(21), quiet = createSeeded(21);
  StereoSamples<float> a(signal, silence), b(silence, silence);
  loud.effect->process(a.inputs, a.outputs, 4000);
  quiet.effect->process(b.inputs, b.outputs, 4000);
  EXPECT_EQ(b.out[1], a.out[1]);  // the right channel never hears the left
  for (float y : a.out[1]) ASSERT_LT(std::fabs(y), 1e-5f);
}

TEST(KaltroVstProcess, MissingBuffersAreRefusedButTheGlideMoves) {
  SeededPair pair = createSeeded(31);
  float buffer[2][16] = {};
  float* some[] = {buffer[0], nullptr};
  pair.effect->process(static_cast<float**>(nullptr), static_cast<float**>(nullptr), 16);
  pair.effect->process(some, some, 16);
  pair.reference.glide.setup(0.5f, 0.5f, 1.0f, 44100.0);
  pair.reference.glide.setup(0.5f, 0.5f, 1.0f, 44100.0);

  const std::vector<double> x = testSignal(64, 4);
  StereoSamples<float> got(x, x), expected(x, x);
  pair.effect->process(got.inputs, got.outputs, 64);
  pair.reference.run(expected.inputs, expected.outputs, 64, 0.5f, 0.5f, 1.0f, 44100.0, true);
  EXPECT_EQ(expected.out[0], got.out[0]);
}

// No NaN or infinity ever leaves the effect: a sample that would not be
// finite is written as 0.0, for as long as a bad input or value lasts, and
// the channels recover by themselves once it is gone. The stored values stay
// what the host set.
TEST(KaltroVstProcess, NeverWritesNonFiniteSamplesAndRecovers) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float badSample;
    int32_t param;
    float badValue;
    bool viaChunk;
    float rate;
  } cases[] = {
      {"NaN sample", kNaN, 0, 0.5f, false, 44100},
      {"infinite sample", -kInf, 0, 0.5f, false, 44100},
      {"huge sample", 3e38f, 0, 0.5f, false, 44100},
      {"NaN Freq", 0.25f, 0, kNaN, false, 44100},
      {"NaN Freq from a chunk", 0.25f, 0, kNaN, true, 44100},
      {"NaN Output from a chunk", 0.25f, 2, kNaN, true, 44100},
      {"negative Freq at 48 kHz", 0.25f, 0, -0.5f, false, 48000},
      {"infinite Freq", 0.25f, 0, kInf, false, 44100},
      {"Freq 2", 0.25f, 0, 2.0f, false, 44100},
      {"Freq 1e30", 0.25f, 0, 1e30f, false, 44100},
      {"infinite Reso", 0.25f, 1, kInf, false, 44100},
      {"infinite Output", 0.25f, 2, kInf, false, 44100},
      {"Output 1e30", 0.25f, 2, 1e30f, false, 44100},
  };
  for (const Case& c : cases) {
    for (bool doublePrecision : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (doublePrecision ? ", 64-bit" : ", 32-bit"));
      auto effect = createEffect();
      effect->dispatch(effSetSampleRate, 0, 0, nullptr, c.rate);
      std::vector<double> x = testSignal(256, 12);
      StereoSamples<float> f(x, x);
      StereoSamples<double> d(x, x);
      auto runExpectingFinite = [&](const char* when) {
        if (doublePrecision)
          effect->process(d.inputs, d.outputs, 256);
        else
          effect->process(f.inputs, f.outputs, 256);
        for (int ch = 0; ch < 2; ++ch) {
          for (int i = 0; i < 256; ++i) {
            ASSERT_TRUE(doublePrecision ? std::isfinite(d.out[ch][i]) : std::isfinite(f.out[ch][i]))
                << when << ", ch " << ch << " frame " << i;
          }
        }
      };
      const float good = effect->getParameter(c.param);
      runExpectingFinite("before");
      f.in[0][100] = c.badSample;
      d.in[0][100] = c.badSample;
      if (c.viaChunk) {
        float chunk[3] = {0.5f, 0.5f, 1.0f};
        chunk[c.param] = c.badValue;
        effect->dispatch(effSetChunk, 0, sizeof chunk, chunk);
      } else {
        effect->setParameter(c.param, c.badValue);
      }
      for (int call = 0; call < 3; ++call) runExpectingFinite("while bad");
      const float stored = effect->getParameter(c.param);
      EXPECT_TRUE(stored == c.badValue || (std::isnan(stored) && std::isnan(c.badValue)));
      f.in[0][100] = d.in[0][100] = 0.25f;
      effect->setParameter(c.param, good);
      runExpectingFinite("after");
      // Recovered, not silenced: the channels make sound again.
      const double level = doublePrecision ? std::fabs(d.out[0][255]) : std::fabs(f.out[0][255]);
      EXPECT_GT(level, 1e-6);
    }
  }
}

}  // namespace
}  // namespace kaltro_test
