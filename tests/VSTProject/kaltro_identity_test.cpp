// What a host sees of the effect before it processes anything.
#include <cstring>
#include <vector>

#include "built_vst_plugin.h"
#include "vsthost/host_callback.h"

namespace kaltro_test {
namespace {

// The expected values are literals, so a wrong constant in a header shared with the plug-in cannot
// make both sides agree.
TEST(KaltroVst, RecordHoldsWhatHostsRead) {
  auto effect = createEffect();
  const AEffect& r = effect->record();
  EXPECT_EQ(0x56737450, r.magic);
  EXPECT_EQ(0, r.numPrograms);
  EXPECT_EQ(3, r.numParams);
  EXPECT_EQ(2, r.numInputs);
  EXPECT_EQ(2, r.numOutputs);
  // The whole field is compared, so an extra flag fails as surely as a missing one.
  EXPECT_EQ(0x10 | 0x20 | 0x1000, r.flags);
  EXPECT_EQ(0, r.initialDelay);
  EXPECT_EQ(1.0f, r.ioRatio);
  EXPECT_EQ(0x6B616C74, r.uniqueID);
  EXPECT_EQ(1, r.version);
  EXPECT_TRUE(r.dispatcher && r.processAccumulating && r.setParameter && r.getParameter && r.processReplacing &&
              r.processDoubleReplacing);
  EXPECT_NE(nullptr, r.object);
  EXPECT_EQ(nullptr, r.user);
  EXPECT_EQ(0, r.reserved1);
  EXPECT_EQ(0, r.reserved2);
  EXPECT_EQ(0, r.deprecatedRealQualities);
  EXPECT_EQ(0, r.deprecatedOffQualities);
  EXPECT_EQ(std::vector<char>(56, 0), std::vector<char>(r.future, r.future + 56));
}

TEST(KaltroVst, AnswersRequests) {
  auto effect = createEffect();
  // The cases run in order on one effect, with index 0 and no pointer. The last two opcodes, 9999
  // and -1, must get a plain 0 like a request with nothing to report.
  struct Case {
    int32_t opcode;
    intptr_t value;
    intptr_t answer;
  } cases[] = {
      {effOpen, 0, 0},           {effGetPlugCategory, 0, 1},    {effGetVendorVersion, 0, 1000},
      {effGetVstVersion, 0, 2400}, {effGetTailSize, 0, 0},      {effSetProcessPrecision, 1, 0},
      {effEditGetRect, 0, 0},    {effEditOpen, 0, 0},           {effEditClose, 0, 0},
      {effEditIdle, 0, 0},       {effMainsChanged, 1, 0},       {effMainsChanged, 0, 0},
      {effSetBlockSize, 64, 0},  {effGetProgram, 0, 0},         {effSetProgram, 5, 0},
      {effProcessEvents, 0, 0},  {9999, 0, 0},                  {-1, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, effect->dispatch(c.opcode, 0, c.value)) << "opcode " << c.opcode;

  struct Text {
    int32_t opcode;
    const char* text;
  } texts[] = {
      {effGetEffectName, "Kaltro"},
      {effGetVendorString, "quillmarsh"},
      {effGetProductString, "quillmarsh Kaltro"},
      {effGetProgramName, "Default"},
  };
  for (const Text& t : texts) {
    char buffer[128] = {};
    const intptr_t answer = effect->dispatch(t.opcode, 0, 0, buffer);
    EXPECT_STREQ(t.text, buffer);
    // The program name answers 0 even though it fills the buffer, so the answer alone does not
    // tell whether a text was written.
    EXPECT_EQ(t.opcode == effGetProgramName ? 0 : 1, answer) << "opcode " << t.opcode;
  }
}

TEST(KaltroVst, CanDoOnlyItsThreeEntriesExactly) {
  auto effect = createEffect();
  // The whole text has to match: a capital letter, a trailing space or a missing ending gives -1,
  // the same answer as for something unknown.
  struct Case {
    const char* text;
    int32_t answer;
  } cases[] = {
      {"plugAsChannelInsert", 1}, {"plugAsSend", 1},       {"x2in2out", 1},
      {"X2in2out", -1},           {"x2in2out ", -1},       {"x2in2", -1},
      {"", -1},                   {"receiveVstEvents", -1}, {"receiveVstMidiEvent", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, effect->canDo(c.text)) << '"' << c.text << '"';
  EXPECT_EQ(-1, effect->dispatch(effCanDo, 0, 0, nullptr));
}

TEST(KaltroVst, ProgramNameKeepsTwentyFourCharacters) {
  auto effect = createEffect();
  // The limit leaves out the terminator: 24 characters come back whole, and 30 are cut to the
  // first 24. As the cases share one effect, the last also shows that an empty name replaces an
  // earlier one.
  struct Case {
    const char* set;
    const char* get;
  } cases[] = {
      {"Bright sweep", "Bright sweep"},
      {"123456789012345678901234", "123456789012345678901234"},
      {"123456789012345678901234567890", "123456789012345678901234"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // dispatch takes a writable pointer, so the literal is copied, with 1 added for its
    // terminator.
    std::vector<char> name(c.set, c.set + std::strlen(c.set) + 1);
    EXPECT_EQ(0, effect->dispatch(effSetProgramName, 0, 0, name.data()));
    EXPECT_EQ(c.get, effect->text(effGetProgramName));
  }
}

// Every text a host asks for ends at its terminator, within its limit; the
// bytes after it are the host's, untouched.
TEST(KaltroVst, TextsNeverPassTheirTerminator) {
  auto effect = createEffect();
  char longName[] = "a program name that is much longer than any host allows";
  effect->dispatch(effSetProgramName, 0, 0, longName);
  // With the six decimals of an ordinary display this value would take 13 characters, well past
  // the limit of 8.
  effect->setParameter(0, -12345.678f);
  struct Case {
    int32_t opcode, index, limit;
  } cases[] = {
      {effGetParamName, 0, 8},    {effGetParamName, 2, 8},      {effGetParamLabel, 1, 8},
      {effGetParamDisplay, 0, 8}, {effGetParamDisplay, 2, 8},   {effGetProgramName, 0, 24},
      {effGetEffectName, 0, 32},  {effGetVendorString, 0, 64},  {effGetProductString, 0, 64},
  };
  for (const Case& c : cases) {
    char buffer[200];
    // The filler is not zero, so strnlen stops only at a terminator the effect wrote. Without one,
    // length would be 200 and the limit check would fail.
    std::memset(buffer, 0x7F, sizeof buffer);
    effect->dispatch(c.opcode, c.index, 0, buffer);
    const size_t length = strnlen(buffer, sizeof buffer);
    EXPECT_LE(length, static_cast<size_t>(c.limit)) << "opcode " << c.opcode;
    for (size_t i = length + 1; i < sizeof buffer; ++i)
      ASSERT_EQ(0x7F, buffer[i]) << "opcode " << c.opcode << " wrote byte " << i;
  }
}

TEST(KaltroVst, BadRequestsAreRefusedSafely) {
  auto effect = createEffect();
  // The value 12 is a valid size for effSetChunk, which leaves the null pointer as the only fault
  // in that request.
  for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName,
                         effSetProgramName, effGetEffectName, effGetVendorString, effGetProductString,
                         effGetChunk, effSetChunk})
    EXPECT_EQ(0, effect->dispatch(opcode, 0, 12, nullptr)) << "null pointer, opcode " << opcode;

  // 3 is the first index past the three parameters, so it catches a bound that is off by one; -1
  // catches a missing lower bound.
  for (int32_t index : {3, -1, 1000000}) {
    for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
      char buffer[16] = "untouched";
      effect->dispatch(opcode, index, 0, buffer);
      EXPECT_STREQ("untouched", buffer) << "index " << index << ", opcode " << opcode;
    }
    effect->setParameter(index, 0.25f);
    EXPECT_EQ(0.0f, effect->getParameter(index));
  }
  // The parameters still hold their defaults, so no refused request above reached a neighbouring
  // value.
  EXPECT_EQ(0.5f, effect->getParameter(0));
  EXPECT_EQ(0.5f, effect->getParameter(1));
  EXPECT_EQ(1.0f, effect->getParameter(2));
}

TEST(KaltroVst, EntryRefusesAHostThatAnswersVersionZero) {
  // The callback reads this shared variable, so it is put back straight after the call, and later
  // tests meet the usual version again.
  vsthost::reportedHostVersion = 0;
  AEffect* effect = plugin().entry()(vsthost::hostCallback);
  vsthost::reportedHostVersion = kVstVersion;
  EXPECT_EQ(nullptr, effect);
}

TEST(KaltroVst, BothEntryNamesGiveTheEffect) {
  for (const char* name : {"VSTPluginMain", "main"}) {
    std::string error;
    // The module is declared before the effect and so destroyed after it, which keeps the
    // plug-in's code loaded while the effect is closed.
    auto module = vsthost::PluginModule::load(KALTRO_VST_PLUGIN_PATH, error, name);
    ASSERT_TRUE(module) << error;
    auto effect = vsthost::HostedEffect::create(*module, error);
    ASSERT_TRUE(effect) << error;
    EXPECT_EQ(0x6B616C74, effect->record().uniqueID) << name;
  }
}

}  // namespace
}  // namespace kaltro_test
