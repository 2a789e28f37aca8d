/*
 * Answers the 2.x requests on top of the base dispatcher. Each request is looked up here first
 * and, if it is not in the switch, goes on to AudioEffect::dispatcher with its arguments
 * unchanged, where the base class makes its own null checks.
 */
#include "vst2/audioeffectx.h"

namespace {

// 2.x opcodes whose pointer argument the plug-in writes or reads.
bool needsPointer(int32_t opcode) {
  switch (opcode) {
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
      return true;
    default:
      return false;
  }
}

}  // namespace

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  if (needsPointer(opcode) && !ptr) return 0;
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    case effGetPlugCategory:
      return getPlugCategory();
    case effGetEffectName:
      return getEffectName(text) ? 1 : 0;
    case effGetVendorString:
      return getVendorString(text) ? 1 : 0;
    case effGetProductString:
      return getProductString(text) ? 1 : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effCanDo:
      return text ? canDo(text) : -1;  // no text names no capability
    case effGetTailSize:
      return getGetTailSize();
    case effGetVstVersion:
      return getVstVersion();
    case effSetProcessPrecision:
      return setProcessPrecision(static_cast<int32_t>(value)) ? 1 : 0;
    default:
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

void AudioEffectX::resume() {
  // Only an answer of 1 from canDo sends the host the request for MIDI; an override of resume that
  // still wants this must call this version.
  char wantsMidi[] = "receiveVstMidiEvent";
  if (canDo(wantsMidi) == 1) callHost(audioMasterWantMidi, 0, 1);
}
