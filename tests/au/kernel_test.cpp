// Kaltro's kernels through the built bundle: each channel its own filter,
// glide and noise source, reset on initialisation and on host resets, and
// bit-exact with the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "rig.h"

namespace au_test {
namespace {

TEST(KaltroKernel, EveryChannelHasItsOwnStateAndSeed) {
  struct Case {
    UInt32 channels;
    Float64 rate;
  } cases[] = {{1, 44100.0}, {2, 48000.0}, {6, 96000.0}, {2, 44100.5}};
  for (const Case& c : cases) {
    Rig rig(c.channels, c.rate, 1234 + c.channels);
    const Params first, second{0.8f, 0.95f, 0.7f}, third{0.2f, 1.0f, 1.0f};
    ExpectSameBits(rig.Expected({{300, first}}), rig.Render(300), "first call");
    rig.SetParams(second);
    ExpectSameBits(rig.Expected({{1, second}}), rig.Render(1), "one frame");
    rig.SetParams(third);
    ExpectSameBits(rig.Expected({{777, third}}), rig.Render(777), "after changes");

    // Successive draws of the generator: no two channels share a sequence.
    for (std::size_t i = 1; i < rig.reference.size(); ++i) EXPECT_NE(rig.reference[0].noise, rig.reference[i].noise);
  }
}

TEST(KaltroKernel, ResetGlidesFromTheInitialValuesAgainWithNewSeeds) {
  struct Case {
    const char* how;
    OSStatus (*reset)(Unit&);
  } cases[] = {
      {"host reset", [](Unit& u) { return AudioUnitReset(u, kAudioUnitScope_Global, 0); }},
      {"initialise again", [](Unit& u) {
         const OSStatus r = AudioUnitUninitialize(u);
         return r != noErr ? r : AudioUnitInitialize(u);
       }},
  };
  for (const Case& c : cases) {
    Rig rig(2, 48000.0, 77);
    const Params p{0.7f, 0.8f, 0.9f};
    rig.SetParams(p);
    ExpectSameBits(rig.Expected({{500, p}}), rig.Render(500), c.how);
    std::srand(4321);
    ASSERT_EQ(noErr, c.reset(rig.unit)) << c.how;
    rig.ReseedReference(4321);
    ExpectSameBits(rig.Expected({{256, p}}), rig.Render(256), c.how);
  }
}

TEST(KaltroKernel, AnEmptySliceStillMovesTheGlide) {
  Rig rig(1, 44100.0, 5);
  const Params a{0.3f, 0.4f, 1.0f}, b{0.9f, 0.2f, 0.5f}, c{0.6f, 0.6f, 0.8f};
  rig.SetParams(a);
  ExpectSameBits(rig.Expected({{64, a}}), rig.Render(64), "before");
  rig.SetParams(b);
  ExpectSameBits(rig.Expected({{0, b}}), rig.Render(0), "empty");
  rig.SetParams(c);
  // Glides from b's coefficients, not a's.
  ExpectSameBits(rig.Expected({{64, c}}), rig.Render(64), "after");
}

TEST(KaltroKernel, RecoversFromNonFiniteStateByItself) {
  struct Case {
    const char* what;
    float poison;  // input sample 10 of the first call
    Params params;  // of the first call
  } cases[] = {
      {"NaN input", std::numeric_limits<float>::quiet_NaN(), Params{}},
      {"infinite input", std::numeric_limits<float>::infinity(), Params{}},
      {"Freq mapping to NaN", 0.0f, Params{-0.5f, 0.5f, 1.0f}},  // pow of a negative base at 48 kHz
  };
  for (const Case& c : cases) {
    Rig rig(1, 48000.0, 9);
    rig.input.channels[0][10] = c.poison;
    rig.SetParams(c.params);
    const Channels poisoned = rig.Render(100);
    EXPECT_EQ(0.0f, poisoned[0][99]) << c.what << ": written as 0.0, never as a non-finite sample";
    rig.Expected({{100, c.params}});

    // What the kernel does then: at the end of that call, a channel that is
    // no longer finite starts again from zero; at the start of the next, a
    // glide start that is not finite is replaced by the new end value, the
    // same as starting from that end value.
    reference::Channel& r = rig.reference[0];
    for (double& v : r.state) v = 0.0;
    const Params good;
    const double goodEnds[3] = {std::pow(0.5, 48000.0 * 2.2675736961451248e-05 + 1.0) * 1.22, 0.25, 2.0};
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(r.glide.v[2 * k + 1])) r.glide.v[2 * k + 1] = goodEnds[k];
    }
    rig.SetParams(good);
    ExpectSameBits(rig.Expected({{200, good}}), rig.Render(200), c.what);
  }
}

}  // namespace
}  // namespace au_test
