// Parameters as the host's generic editor sees them, and the state chunk.
#include <cmath>
#include <cstring>
#include <limits>

#include "loaded_plugin.h"

namespace kaltro_test {
namespace {

TEST(KaltroVstParameters, NamesLabelsAndDefaults) {
  auto effect = createEffect();
  struct Case {
    const char* name;
    float value;
    const char* display;
  } cases[] = {{"Freq", 0.5f, "0.500000"}, {"Reso", 0.5f, "0.500000"}, {"Output", 1.0f, "1.000000"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cases[i].name, effect->text(effGetParamName, i));
    EXPECT_EQ("", effect->text(effGetParamLabel, i));
    EXPECT_EQ(cases[i].value, effect->getParameter(i));
    EXPECT_EQ(cases[i].display, effect->text(effGetParamDisplay, i));
  }
}

// At most 8 characters are shown, so a sign costs a digit: 0.5 reads 0.500000 but -0.5 reads
// -0.50000. 12345678 just fits; 123456792 has nine digits and becomes Huge, and -12345678 becomes
// -Huge because its sign makes nine.
TEST(KaltroVstParameters, StoresUnclampedAndDisplaysTruncated) {
  auto effect = createEffect();
  const float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    const char* display;
  } cases[] = {
      {0.7f, "0.699999"},  // the float just below 0.7, truncated not rounded
      {1.5f, "1.500000"},       {-0.5f, "-0.50000"},     {0.0f, "0.000000"},
      {-0.0f, "0.000000"},      {1e-9f, "0.000000"},     {0.999999f, "0.999998"},
      {123.456f, "123.4560"},   {1234567.f, "1234567."}, {12345678.f, "12345678"},
      {-1234567.f, "-1234567"}, {123456792.f, "Huge"},   {-12345678.f, "-Huge"},
      {3e38f, "Huge"},          {kInf, "Inf"},           {-kInf, "-Inf"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) {
    effect->setParameter(0, c.value);
    const float stored = effect->getParameter(0);
    // Bytes are compared because == would take -0.0 for 0.0 and would reject a NaN that was stored
    // correctly.
    EXPECT_TRUE(std::memcmp(&c.value, &stored, sizeof stored) == 0) << c.value;
    EXPECT_EQ(c.display, effect->text(effGetParamDisplay, 0)) << c.value;
  }
}

// A NaN does not equal itself, so an expected NaN is met by any NaN, whatever its bits.
bool sameValue(float expected, float actual) {
  return std::isnan(expected) ? std::isnan(actual) : expected == actual;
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

// Pinning to 0..1 happens on restore, not in setParameter, which keeps values such as 1.5 as they
// are. With -0.5, 2.0 and 0.25 in the block, both getParameter and the next save give 0.0, 1.0 and
// 0.25.
TEST(KaltroVstParameters, ChunkRestoresPinnedValues) {
  auto effect = createEffect();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Chunk stored, restored;
  } cases[] = {
      {{{-0.5f, 2.0f, 0.25f}}, {{0.0f, 1.0f, 0.25f}}},
      {{{0.0f, 1.0f, 0.7f}}, {{0.0f, 1.0f, 0.7f}}},
      {{{-1e30f, 1e30f, 1e-30f}}, {{0.0f, 1.0f, 1e-30f}}},
      {{{kNaN, 0.5f, 0.5f}}, {{kNaN, 0.5f, 0.5f}}},  // a NaN is neither below 0 nor above 1
  };
  for (const Case& c : cases) {
    for (bool preset : {false, true}) {
      Chunk block = c.stored;
      EXPECT_EQ(0, effect->dispatch(effSetChunk, preset ? 1 : 0, 12, block.values));
      const Chunk saved = readChunk(*effect, preset);
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sameValue(c.restored.values[i], effect->getParameter(i))) << i;
        EXPECT_TRUE(sameValue(c.restored.values[i], saved.values[i])) << i;
      }
    }
  }
}

TEST(KaltroVstParameters, ChunkRoundTripsExactlyAndOutlivesTheNextSave) {
  auto effect = createEffect();
  effect->setParameter(0, 0.123456f);
  effect->setParameter(1, 0.987654f);
  effect->setParameter(2, 0.5f);
  void* first = nullptr;
  ASSERT_EQ(12, effect->dispatch(effGetChunk, 0, 0, &first));
  Chunk copy;
  std::memcpy(copy.values, first, 12);
  effect->setParameter(0, 0.9f);  // the handed-out block is a snapshot
  effect->dispatch(effGetParamDisplay, 0, 0, std::string(16, ' ').data());
  EXPECT_EQ(0, std::memcmp(first, copy.values, 12));
  void* second = nullptr;
  ASSERT_EQ(12, effect->dispatch(effGetChunk, 0, 0, &second));
  // The second save holds 0.9 as its first value, so a single buffer reused for both would have
  // changed the bytes of the first block.
  EXPECT_EQ(0, std::memcmp(first, copy.values, 12));  // still there once the next save has returned

  auto other = createEffect();
  EXPECT_EQ(0, other->dispatch(effSetChunk, 0, 12, copy.values));
  EXPECT_EQ(0.123456f, other->getParameter(0));
  EXPECT_EQ(0.987654f, other->getParameter(1));
  EXPECT_EQ(0.5f, other->getParameter(2));

  // These saves may free the block behind first, so it must not be read from here on.
  for (int i = 0; i < 5000; ++i) readChunk(*effect, i % 2);  // old blocks are freed as saves go on
}

TEST(KaltroVstParameters, ShortOrMissingChunksChangeNothing) {
  auto effect = createEffect();
  float block[3] = {0.1f, 0.2f, 0.3f};
  // 11 is one byte short of a chunk. -12 guards against an unsigned size check, in which it would
  // turn into a huge number and pass as long enough.
  for (intptr_t size : {0, 4, 8, 11, -12}) EXPECT_EQ(0, effect->dispatch(effSetChunk, 0, size, block)) << size;
  EXPECT_EQ(0, effect->dispatch(effSetChunk, 0, 12, nullptr));
  EXPECT_EQ(0.5f, effect->getParameter(0));
  EXPECT_EQ(0.5f, effect->getParameter(1));
  EXPECT_EQ(1.0f, effect->getParameter(2));
  float longer[8] = {0.1f, 0.2f, 0.3f, 9, 9, 9, 9, 9};  // only the first 12 bytes count
  EXPECT_EQ(0, effect->dispatch(effSetChunk, 0, sizeof longer, longer));
  EXPECT_EQ(0.3f, effect->getParameter(2));
}

}  // namespace
}  // namespace kaltro_test
