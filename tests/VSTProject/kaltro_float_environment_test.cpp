// The effect computes and restores the same bits whatever floating-point
// environment the host's thread runs in, and gives that environment back
// unchanged.
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "host_float_environment.h"
#include "loaded_plugin.h"
#include "restored_values.h"

namespace kaltro_test {
namespace {

// Calls whose parameters move every time, so that each maps anew through
// pow, some at an Output so low that the samples are subnormal floats.
template <typename Sample>
std::vector<Sample> render(vsthost::HostedEffect& effect, std::vector<FloatEnvironment>* environments) {
  constexpr int kFrames = 64, kCalls = 400;
  std::vector<Sample> in(kFrames), left(kFrames), right(kFrames), out;
  Sample* inputs[] = {in.data(), in.data()};
  Sample* outputs[] = {left.data(), right.data()};
  for (int call = 0; call < kCalls; ++call) {
    for (int i = 0; i < kFrames; ++i) in[i] = static_cast<Sample>(0.8 * std::sin(0.01 * (call * kFrames + i)));
    // Over the 400 calls parameter 0 climbs from 0.05 to about 0.97 and parameter 1 falls from 0.9
    // to about 0.14, so both stay between 0 and 1.
    effect.setParameter(0, 0.05f + 0.0023f * call);
    effect.setParameter(1, 0.9f - 0.0019f * call);
    // 1e-39 lies below the smallest normal float, about 1.18e-38, so an environment that flushes
    // subnormals would turn it into zero.
    effect.setParameter(2, call % 4 == 3 ? 1e-39f : 0.7f);
    effect.process(inputs, outputs, kFrames);
    // Taken after every call, so that a change left behind by one cannot be hidden by a later one.
    if (environments) environments->push_back(currentFloatEnvironment());
    out.insert(out.end(), left.begin(), left.end());
    out.insert(out.end(), right.begin(), right.end());
  }
  return out;
}

template <typename Sample>
void expectSameBitsOnAHostAudioThread() {
  // Both effects are created here with one seed, before the other environment is set, so only the
  // rendering differs between them.
  SeededPair normal = createSeeded(77), hosted = createSeeded(77);
  const std::vector<Sample> expected = render<Sample>(*normal.effect, nullptr);
  std::vector<Sample> got;
  std::vector<FloatEnvironment> after;
  std::thread audio([&] {
    // The floating-point environment belongs to a thread, so this leaves the test's own thread as
    // it was.
    setFloatEnvironment(kHostAudioThread);
    got = render<Sample>(*hosted.effect, &after);
  });
  audio.join();
  // The sizes must agree first, since memcmp reads expected.size() samples from both.
  ASSERT_EQ(expected.size(), got.size());
  // Comparing bytes tells 0.0 from -0.0 and lets identical NaNs match, which == would not.
  EXPECT_EQ(0, std::memcmp(expected.data(), got.data(), expected.size() * sizeof(Sample)));
  for (const FloatEnvironment& e : after) ASSERT_TRUE(e == kHostAudioThread) << "the host's environment is given back";
}

TEST(KaltroVstFloatEnvironment, SameBitsOnAHostAudioThread32) { expectSameBitsOnAHostAudioThread<float>(); }
TEST(KaltroVstFloatEnvironment, SameBitsOnAHostAudioThread64) { expectSameBitsOnAHostAudioThread<double>(); }

// Holds bits and bytes, not floats, so that a zero's sign or a NaN's payload counts in the
// comparison.
struct Restored {
  std::uint32_t parameters[3];
  std::vector<unsigned char> chunk;
};

// What is restored is read back in the default environment: the reading
// passes every bit through.
Restored restoredFrom(vsthost::HostedEffect& effect) {
  Restored r;
  for (int i = 0; i < 3; ++i) r.parameters[i] = bitsOf(effect.getParameter(i));
  void* data = nullptr;
  // After a failed save the chunk stays empty, and the comparison with the expected bytes fails
  // instead of reading through a null pointer.
  if (effect.dispatch(effGetChunk, 0, 0, &data) == 12)
    r.chunk.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + 12);
  return r;
}

TEST(KaltroVstFloatEnvironment, SameRestoreOnAHostThread) {
  for (const PinnedRestore& c : kPinnedRestores) {
    SCOPED_TRACE(c.what);
    auto inDefault = createEffect(), onHost = createEffect();
    ASSERT_TRUE(inDefault && onHost);
    std::vector<unsigned char> chunk = chunkOfBits(c.saved);
    inDefault->dispatch(effSetChunk, 0, 12, chunk.data());
    EXPECT_TRUE(onHostAudioThread([&] { onHost->dispatch(effSetChunk, 0, 12, chunk.data()); }))
        << "the host's environment is given back";

    const Restored expected = restoredFrom(*inDefault), got = restoredFrom(*onHost);
    // The default run is held to the pinned bits and the host run to the default one, so a failure
    // shows whether the restore itself or the environment caused it.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(c.restored, expected.parameters[i]) << "getParameter(" << i << ") in the default environment";
      EXPECT_EQ(expected.parameters[i], got.parameters[i]) << "getParameter(" << i << ") on the host's thread";
    }
    EXPECT_EQ(chunkOfBits(c.restored), expected.chunk) << "the chunk in the default environment";
    EXPECT_EQ(expected.chunk, got.chunk) << "the chunk on the host's thread";
  }
}

}  // namespace
}  // namespace kaltro_test
