// What is the VST 2 interface's own in the parameters and the chunk: values
// stored as given, empty labels, bank and program chunks alike, the blocks
// getChunk lends, and sizes and pointers no host should send. What every
// stereo form shares is tests/stereo_forms'.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "built_vst_plugin.h"

namespace kaltro_test {
namespace {

// setParameter stores the value's very bits, in range or not; only a chunk
// pins. A display shows the value in force.
TEST(KaltroVstParameters, StoreValuesAsGivenAndHaveNoLabels) {
  auto effect = createEffect();
  const char* const defaults[] = {"0.500000", "0.500000", "1.000000"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ("", effect->text(effGetParamLabel, i));
    EXPECT_EQ(defaults[i], effect->text(effGetParamDisplay, i));
  }
  const float kInf = std::numeric_limits<float>::infinity();
  for (float value : {0.7f, 1.5f, -0.5f, -0.0f, 1e-9f, 123456792.f, -12345678.f, 3e38f, kInf, -kInf,
                      std::numeric_limits<float>::quiet_NaN()}) {
    effect->setParameter(0, value);
    const float stored = effect->getParameter(0);
    EXPECT_TRUE(std::memcmp(&value, &stored, sizeof stored) == 0) << value;
  }
}

struct Chunk {
  float values[3];
};

// The effect hands back a pointer to a block it owns, so the values are copied out at once. The
// index chooses between the two kinds of save, 1 for the preset, and both must be 12 bytes long.
Chunk readChunk(vsthost::HostedEffect& effect, bool preset) {
  void* data = nullptr;
  EXPECT_EQ(12, effect.dispatch(effGetChunk, preset ? 1 : 0, 0, &data));
  Chunk c{};
  if (data) std::memcpy(c.values, data, 12);
  return c;
}

// A bank's chunk (index 0) and a program's (index 1) are the one chunk.
TEST(KaltroVstParameters, BankAndProgramChunksAreTheSame) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const Chunk cases[] = {{{-0.5f, 2.0f, 0.25f}}, {{0.0f, 1.0f, 0.7f}}, {{-1e30f, 1e30f, 1e-30f}}, {{kNaN, 0.5f, 0.5f}}};
  for (const Chunk& c : cases) {
    auto asBank = createEffect(), asProgram = createEffect();
    Chunk bank = c, program = c;
    EXPECT_EQ(0, asBank->dispatch(effSetChunk, 0, 12, bank.values));
    EXPECT_EQ(0, asProgram->dispatch(effSetChunk, 1, 12, program.values));
    for (bool preset : {false, true}) {
      const Chunk fromBank = readChunk(*asBank, preset), fromProgram = readChunk(*asProgram, !preset);
      EXPECT_EQ(0, std::memcmp(fromBank.values, fromProgram.values, 12)) << preset;
    }
  }
}

// The block a save hands out is a snapshot, still there once the same
// thread's next save has returned; old blocks are freed as saves go on.
TEST(KaltroVstParameters, ALentChunkIsASnapshotThatOutlivesTheNextSave) {
  auto effect = createEffect();
  effect->setParameter(0, 0.123456f);
  effect->setParameter(1, 0.987654f);
  effect->setParameter(2, 0.5f);
  void* first = nullptr;
  ASSERT_EQ(12, effect->dispatch(effGetChunk, 0, 0, &first));
  Chunk copy;
  std::memcpy(copy.values, first, 12);
  effect->setParameter(0, 0.9f);
  effect->dispatch(effGetParamDisplay, 0, 0, std::string(16, ' ').data());
  EXPECT_EQ(0, std::memcmp(first, copy.values, 12));
  void* second = nullptr;
  ASSERT_EQ(12, effect->dispatch(effGetChunk, 0, 0, &second));
  EXPECT_EQ(0, std::memcmp(first, copy.values, 12));
  for (int i = 0; i < 5000; ++i) readChunk(*effect, i % 2);
}

TEST(KaltroVstParameters, ANegativeSizeOrNoChunkChangesNothing) {
  auto effect = createEffect();
  float block[3] = {0.1f, 0.2f, 0.3f};
  EXPECT_EQ(0, effect->dispatch(effSetChunk, 0, -12, block));
  EXPECT_EQ(0, effect->dispatch(effSetChunk, 0, 12, nullptr));
  EXPECT_EQ(0.5f, effect->getParameter(0));
  EXPECT_EQ(0.5f, effect->getParameter(1));
  EXPECT_EQ(1.0f, effect->getParameter(2));
}

}  // namespace
}  // namespace kaltro_test
