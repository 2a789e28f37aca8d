// Two kernels driven as one pair give each channel bit for bit what the
// kernel gives alone, through every kind of slice and hostile value, at
// any stride.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "Kaltro.h"
#include "KaltroKernel.h"

namespace au_test {
namespace {

struct Slice {
  UInt32 frames;
  float a, b, c;
};

TEST(KaltroKernelPair, EachLaneIsTheKernelAlone) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  const Slice slices[] = {
      {512, 0.5f, 0.5f, 1.0f}, {0, 0.7f, 0.9f, 0.8f},    {1, 0.2f, 1.0f, 1.0f},   {333, 0.9f, 0.97f, 1e-39f},
      {64, kNaN, 0.5f, 1.0f},  {64, 0.5f, 0.5f, 1.0f},   {100, 2.0f, 0.5f, 1.0f}, {100, 0.5f, 0.5f, 1.0f},
      {77, 0.6f, kInf, 1.0f},  {200, 0.4f, 0.8f, 1e30f}, {256, 0.3f, 0.6f, 0.9f},
  };
  for (UInt32 stride : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "stride " << stride);
    ComponentInstanceRecord instance{};
    Kaltro unit(&instance);  // made directly: no host, rate 44100 Hz
    KaltroKernel first(unit), second(unit), firstAlone(unit), secondAlone(unit);
    std::srand(5);
    first.Reset();
    second.Reset();
    std::srand(5);
    firstAlone.Reset();
    secondAlone.Reset();

    std::uint32_t noise = 0x1234567u;
    for (const Slice& s : slices) {
      unit.SetParameter(0, s.a);
      unit.SetParameter(1, s.b);
      unit.SetParameter(2, s.c);
      // Noise, tiny values and the odd non-finite or huge sample; the
      // right channel its own.
      std::vector<float> in[2];
      for (std::vector<float>& channel : in) {
        channel.resize(std::size_t{s.frames} * stride + 1);
        for (std::size_t i = 0; i < channel.size(); ++i) {
          noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
          const float value = static_cast<std::int32_t>(noise) * 0x1p-31f;
          switch (noise % 97) {
            case 0: channel[i] = kNaN; break;
            case 1: channel[i] = -kInf; break;
            case 2: channel[i] = 3e38f; break;
            case 3: channel[i] = value * 1e-30f; break;
            default: channel[i] = value;
          }
        }
      }
      std::vector<float> pair[2] = {in[0], in[1]}, alone[2] = {in[0], in[1]};  // in place, as the unit renders
      bool silence = false;
      first.ProcessPair(second, pair[0].data(), pair[0].data(), pair[1].data(), pair[1].data(), s.frames, stride,
                        silence, silence);
      firstAlone.Process(alone[0].data(), alone[0].data(), s.frames, stride, silence);
      secondAlone.Process(alone[1].data(), alone[1].data(), s.frames, stride, silence);
      for (int ch = 0; ch < 2; ++ch) {
        ASSERT_EQ(0, std::memcmp(alone[ch].data(), pair[ch].data(), alone[ch].size() * sizeof(float)))
            << "channel " << ch << ", slice of " << s.frames << " at " << s.a << " " << s.b << " " << s.c;
      }
    }
  }
}

}  // namespace
}  // namespace au_test
