// The LV2 form against the plain reference: same sound as the VST form's
// 32-bit path, plus what LV2 hosts expect of activate and ports.
#include <cmath>
#include <cstring>
#include <limits>

#include "lv2_instance.h"
#include "reference_kaltro.h"
#include "refused_sample_rates.h"

namespace kaltro_test {
namespace {

// An instance and a reference whose noise starts alike: both draw from this
// process's C library generator, which the plug-in shares.
struct Pair {
  std::unique_ptr<Lv2Instance> lv2;
  reference::Stereo reference;
  explicit Pair(unsigned generatorSeed, double rate = 44100.0) {
    std::srand(generatorSeed);
    lv2 = std::make_unique<Lv2Instance>(rate);
    std::srand(generatorSeed);
    reference.seedNoise();
  }
};

std::vector<float> signal(int frames, int seed) {
  std::vector<float> x(frames);
  for (int i = 0; i < frames; ++i) x[i] = static_cast<float>(0.6 * std::sin(0.01 * seed * i + 0.0002 * i * i));
  for (int i = frames / 2; i < frames / 2 + 40 && i < frames; ++i) x[i] = 0.0f;  // the guard's territory
  return x;
}

TEST(KaltroLv2, DescribesOnePlugin) {
  const LV2_Descriptor* d = kaltroDescriptor();
  EXPECT_STREQ("urn:quillmarsh:lv2:kaltro", d->URI);
  EXPECT_EQ(nullptr, d->extension_data("urn:example:anything"));
}

// instantiate makes no instance for a rate no host runs at, and draws
// nothing from the C library's generator for it.
TEST(KaltroLv2, MakesNoInstanceForARateThatIsNone) {
  const LV2_Descriptor* d = kaltroDescriptor();
  for (double bad : kRefusedSampleRates) {
    SCOPED_TRACE(bad);
    std::srand(5);
    EXPECT_EQ(nullptr, d->instantiate(d, bad, "", nullptr));
    const int next = std::rand();
    std::srand(5);
    EXPECT_EQ(std::rand(), next);
  }
}

TEST(KaltroLv2, RunsTheVstSoundAndGlidesToChangedControls) {
  struct Call {
    uint32_t frames;
    float freq, reso, output;
  } calls[] = {
      {512, 0.5f, 0.5f, 1.0f}, {1, 0.5f, 0.5f, 1.0f},  {0, 0.9f, 0.2f, 0.5f},
      {333, 0.8f, 0.95f, 0.7f}, {64, 0.2f, 1.0f, 1.0f}, {1000, 0.6f, 0.7f, 0.9f},
  };
  for (double rate : {44100.0, 96000.0}) {
    Pair pair(77, rate);
    for (const Call& c : calls) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, " << c.frames << " frames");
      const std::vector<float> inL = signal(c.frames, 3), inR = signal(c.frames, 5);
      std::vector<float> outL(c.frames), outR(c.frames), refL(c.frames), refR(c.frames);
      pair.lv2->controls[0] = c.freq;
      pair.lv2->controls[1] = c.reso;
      pair.lv2->controls[2] = c.output;
      pair.lv2->run(inL.data(), inR.data(), outL.data(), outR.data(), c.frames);
      const float* in[] = {inL.data(), inR.data()};
      float* out[] = {refL.data(), refR.data()};
      pair.reference.run(in, out, c.frames, c.freq, c.reso, c.output, rate, true);
      EXPECT_EQ(refL, outL);
      EXPECT_EQ(refR, outR);
    }
  }
}

TEST(KaltroLv2, ActivateStartsTheFilterAndGlideAfresh) {
  Pair pair(5);
  const std::vector<float> x = signal(800, 7);
  std::vector<float> l(800), r(800), refL(800), refR(800);
  pair.lv2->run(x.data(), x.data(), l.data(), r.data(), 800);
  const float* in[] = {x.data(), x.data()};
  float* out[] = {refL.data(), refR.data()};
  pair.reference.run(in, out, 800, 0.5f, 0.5f, 1.0f, 44100.0, true);

  pair.lv2->d->activate(pair.lv2->handle);
  // Filter and glide start over; the noise runs on.
  for (auto& channel : pair.reference.state)
    for (double& v : channel) v = 0.0;
  pair.reference.glide = reference::Glide{};
  pair.lv2->run(x.data(), x.data(), l.data(), r.data(), 800);
  pair.reference.run(in, out, 800, 0.5f, 0.5f, 1.0f, 44100.0, true);
  EXPECT_EQ(refL, l);
  EXPECT_EQ(refR, r);
}

TEST(KaltroLv2, InPlaceGivesTheSameAsSeparateBuffers) {
  Pair separate(9), inPlace(9);
  std::vector<float> l = signal(1024, 2), r = signal(1024, 4);
  std::vector<float> outL(1024), outR(1024);
  separate.lv2->run(l.data(), r.data(), outL.data(), outR.data(), 1024);
  inPlace.lv2->run(l.data(), r.data(), l.data(), r.data(), 1024);
  EXPECT_EQ(outL, l);
  EXPECT_EQ(outR, r);
}

TEST(KaltroLv2, RecoversFromNonFiniteInputAndControls) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float sample, freq;
  } cases[] = {{"NaN sample", kNaN, 0.5f},
               {"infinite sample", std::numeric_limits<float>::infinity(), 0.5f},
               {"NaN Freq", 0.1f, kNaN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lv2Instance lv2(48000.0);
    std::vector<float> x = signal(256, 1), l(256), r(256);
    x[10] = c.sample;
    lv2.controls[0] = c.freq;
    lv2.run(x.data(), x.data(), l.data(), r.data(), 256);
    x[10] = 0.1f;
    lv2.controls[0] = 0.5f;
    lv2.run(x.data(), x.data(), l.data(), r.data(), 256);  // finite from the next call on
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << i;
  }
}

TEST(KaltroLv2, UnconnectedControlsReadTheirDefaults) {
  Pair connected(3);
  std::srand(3);
  const LV2_Descriptor* d = kaltroDescriptor();
  LV2_Handle bare = d->instantiate(d, 44100.0, "", nullptr);
  d->activate(bare);
  const std::vector<float> x = signal(300, 6);
  std::vector<float> a(300), b(300), c(300), e(300);
  connected.lv2->run(x.data(), x.data(), a.data(), b.data(), 300);
  d->connect_port(bare, 0, const_cast<float*>(x.data()));
  d->connect_port(bare, 1, const_cast<float*>(x.data()));
  d->connect_port(bare, 2, c.data());
  d->connect_port(bare, 3, e.data());
  d->run(bare, 300);
  d->cleanup(bare);
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, e);
}

}  // namespace
}  // namespace kaltro_test
