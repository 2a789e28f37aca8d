// The layer's own defaults, seen through a plug-in that overrides nothing.
#include "vst2/audioeffectx.h"

#include <gtest/gtest.h>

namespace {

// Lives outside the effect because it is read after the effect has been destroyed.
bool gDeleted = false;

struct BareEffect : AudioEffectX {
  BareEffect() : AudioEffectX(nullptr, 1, 2) {}
  ~BareEffect() override { gDeleted = true; }
  void processReplacing(float**, float**, int32_t) override {}
};

intptr_t dispatch(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                  float opt = 0) {
  return e->dispatcher(e, opcode, index, value, ptr, opt);
}

TEST(AudioEffectX, AnswersWithTheInterfaceDefaults) {
  // Must come from new: effClose at the end of the test deletes the effect, so the test has no
  // delete of its own.
  auto* effect = new BareEffect;
  AEffect* e = effect->getAeffect();
  EXPECT_EQ(kEffectMagic, e->magic);
  EXPECT_EQ(effect, e->object);
  EXPECT_EQ(44100.0f, effect->getSampleRate());
  EXPECT_EQ(1024, effect->getBlockSize());

  struct Case {
    int32_t opcode, index;
    intptr_t value, answer;
  } cases[] = {
      {effGetVstVersion, 0, 0, 2400}, {effGetPlugCategory, 0, 0, 0}, {effGetTailSize, 0, 0, 0},
      {effCanBeAutomated, 1, 0, 1},   {effCanBeAutomated, 2, 0, 0}, {effGetVendorVersion, 0, 0, 0},
      {effSetProcessPrecision, 0, 1, 0}, {effGetChunk, 0, 0, 0},    {effMainsChanged, 0, 1, 0},
      {12345, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Gives the opcodes a real address to work with, so that an answer of 0 cannot be put down to
    // a null ptr.
    int dummy = 0;
    EXPECT_EQ(c.answer, dispatch(e, c.opcode, c.index, c.value, &dummy)) << "opcode " << c.opcode;
  }
  char text[] = "anything";
  EXPECT_EQ(0, dispatch(e, effCanDo, 0, 0, text));  // "don't know"
  EXPECT_EQ(0, dispatch(e, effGetEffectName, 0, 0, text));

  // The rate travels in opt and the block size in value; the other arguments stay zero.
  dispatch(e, effSetSampleRate, 0, 0, nullptr, 96000.0f);
  dispatch(e, effSetBlockSize, 0, 64);
  EXPECT_EQ(96000.0f, effect->getSampleRate());
  EXPECT_EQ(64, effect->getBlockSize());

  gDeleted = false;
  EXPECT_EQ(1, dispatch(e, effClose));
  EXPECT_TRUE(gDeleted);
}

TEST(AudioEffectX, RecordCallbacksWithoutAnEffectDoNothing) {
  BareEffect effect;
  // The copy keeps the callbacks of the real record but loses the object they forward to, while
  // the effect's own record stays intact. The last call goes further and passes no record at all.
  AEffect orphan = *effect.getAeffect();
  orphan.object = nullptr;
  EXPECT_EQ(0, orphan.dispatcher(&orphan, effGetVstVersion, 0, 0, nullptr, 0));
  EXPECT_EQ(0.0f, orphan.getParameter(&orphan, 0));
  orphan.setParameter(&orphan, 0, 1.0f);
  orphan.processReplacing(&orphan, nullptr, nullptr, 16);
  EXPECT_EQ(0, orphan.dispatcher(nullptr, effGetVstVersion, 0, 0, nullptr, 0));
}

}  // namespace

namespace {

struct ChunkSizeRecorder : AudioEffectX {
  ChunkSizeRecorder() : AudioEffectX(nullptr, 0, 0) {}
  void processReplacing(float**, float**, int32_t) override {}
  int32_t setChunk(void*, int32_t byteSize, bool) override {
    // Keeps the size as received and never touches the data, so the test can claim far more bytes
    // than its block has.
    seen = byteSize;
    return 0;
  }
  int32_t seen = 0;
};

// A 64-bit size claim cut to 32 bits could turn nonsense into a plausible
// size, and the plug-in would read that many bytes from a smaller block.
TEST(AudioEffect, PassesOnlyChunkSizesA32BitCountHolds) {
  ChunkSizeRecorder effect;
  AEffect* e = effect.getAeffect();
  char block[4] = {};
  // Both claims built on this leave 12 in their low 32 bits, so a plain cast would pass 12, just
  // like the honest first case. The expected -1 shows that the range was checked before narrowing;
  // -12 fits 32 bits but is passed as -1 too.
  const long long twoTo32 = 4294967296LL;
  struct Case {
    long long claim;
    int32_t passed;
  } cases[] = {{12, 12}, {0, 0}, {-12, -1}, {INT32_MAX, INT32_MAX}, {-twoTo32 + 12, -1}, {twoTo32 + 12, -1}};
  for (const Case& c : cases) {
    if (sizeof(intptr_t) < 8 && (c.claim > INT32_MAX || c.claim < INT32_MIN)) continue;  // no such claim on 32-bit
    dispatch(e, effSetChunk, 0, static_cast<intptr_t>(c.claim), block);
    EXPECT_EQ(c.passed, effect.seen) << c.claim;
  }
}

}  // namespace
