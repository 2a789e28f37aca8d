// The one kernel behaviour no host reaches through the bundle: a stride.
// The unit accepts only non-interleaved buffers, which always give a
// stride of 1, so this drives a kernel directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Kaltro.h"
#include "KaltroKernel.h"
#include "reference_kaltro.h"

namespace au_test {
namespace {

TEST(KaltroKernelStride, ReadsAndWritesOnlyEveryStrideThSampleAndLeavesSilenceAlone) {
  ComponentInstanceRecord instance{};
  Kaltro unit(&instance);  // made directly: no host, rate 44100 Hz
  unit.SetParameter(0, 0.7f);
  unit.SetParameter(1, 0.9f);
  KaltroKernel kernel(unit);
  reference::Channel reference;
  std::srand(99);
  kernel.Reset();
  std::srand(99);
  reference.Seed();

  struct Case {
    UInt32 stride, frames;
    bool silence;
  } cases[] = {{2, 200, true}, {2, 1, false}, {3, 150, false}, {1, 64, true}};
  constexpr float kUntouched = -123.0f;
  for (const Case& c : cases) {
    std::vector<float> in(c.frames * c.stride, kUntouched), out(c.frames * c.stride, kUntouched);
    std::vector<float> signal(c.frames), expected(c.frames);
    for (UInt32 i = 0; i < c.frames; ++i) in[i * c.stride] = signal[i] = static_cast<float>(i % 37) / 40.0f - 0.4f;
    bool silence = c.silence;
    kernel.Process(in.data(), out.data(), c.frames, c.stride, silence);
    reference.Process(signal.data(), expected.data(), static_cast<int>(c.frames), 0.7f, 0.9f, 1.0f, 44100.0);
    EXPECT_EQ(c.silence, silence) << "stride " << c.stride;
    for (UInt32 i = 0; i < c.frames * c.stride; ++i) {
      const float want = i % c.stride == 0 ? expected[i / c.stride] : kUntouched;
      ASSERT_EQ(0, std::memcmp(&want, &out[i], sizeof want)) << "stride " << c.stride << ", sample " << i;
    }
  }
}

}  // namespace
}  // namespace au_test
