/*
 * Maps a dispatcher opcode number to the spelling of its constant, by one switch whose cases a
 * local macro writes. A caller gets a string literal back in every case, so there is nothing to
 * free and no shared state.
 */
#include "opcode_names.h"

#include "vst2/aeffect.h"

namespace vsthost {

const char* opcodeName(int32_t opcode) {
// Uses the name twice, as the case label and, through #, as text, so the two cannot drift apart:
// KALTRO_OPCODE(effOpen) becomes case effOpen: return "effOpen". Two constants of equal value
// would not compile, as duplicate cases.
#define KALTRO_OPCODE(name) \
  case name:                \
    return #name;
  switch (opcode) {
    KALTRO_OPCODE(effOpen)
    KALTRO_OPCODE(effClose)
    KALTRO_OPCODE(effSetProgram)
    KALTRO_OPCODE(effGetProgram)
    KALTRO_OPCODE(effSetProgramName)
    KALTRO_OPCODE(effGetProgramName)
    KALTRO_OPCODE(effGetParamLabel)
    KALTRO_OPCODE(effGetParamDisplay)
    KALTRO_OPCODE(effGetParamName)
    KALTRO_OPCODE(effSetSampleRate)
    KALTRO_OPCODE(effSetBlockSize)
    KALTRO_OPCODE(effMainsChanged)
    KALTRO_OPCODE(effEditGetRect)
    KALTRO_OPCODE(effEditOpen)
    KALTRO_OPCODE(effEditClose)
    KALTRO_OPCODE(effEditIdle)
    KALTRO_OPCODE(effGetChunk)
    KALTRO_OPCODE(effSetChunk)
    KALTRO_OPCODE(effProcessEvents)
    KALTRO_OPCODE(effCanBeAutomated)
    KALTRO_OPCODE(effString2Parameter)
    KALTRO_OPCODE(effGetProgramNameIndexed)
    KALTRO_OPCODE(effGetInputProperties)
    KALTRO_OPCODE(effGetOutputProperties)
    KALTRO_OPCODE(effGetPlugCategory)
    KALTRO_OPCODE(effSetSpeakerArrangement)
    KALTRO_OPCODE(effSetBypass)
    KALTRO_OPCODE(effGetEffectName)
    KALTRO_OPCODE(effGetVendorString)
    KALTRO_OPCODE(effGetProductString)
    KALTRO_OPCODE(effGetVendorVersion)
    KALTRO_OPCODE(effVendorSpecific)
    KALTRO_OPCODE(effCanDo)
    KALTRO_OPCODE(effGetTailSize)
    KALTRO_OPCODE(effGetParameterProperties)
    KALTRO_OPCODE(effGetVstVersion)
    KALTRO_OPCODE(effEditKeyDown)
    KALTRO_OPCODE(effEditKeyUp)
    KALTRO_OPCODE(effSetEditKnobMode)
    KALTRO_OPCODE(effGetSpeakerArrangement)
    KALTRO_OPCODE(effStartProcess)
    KALTRO_OPCODE(effStopProcess)
    KALTRO_OPCODE(effSetProcessPrecision)
    default:
      // Every other number, a negative one included, lands here, so the result is never null.
      return "dispatcher";
  }
#undef KALTRO_OPCODE
}

}  // namespace vsthost
