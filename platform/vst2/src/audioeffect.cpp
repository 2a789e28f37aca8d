/*
 * Connects the C record a VST 2 host calls through to a C++ effect object. The constructor fills
 * cEffect with the thunks below and stores the object's own address in it; each thunk takes that
 * address back out and forwards the call to a method. Numbered requests all pass through
 * dispatcher, which checks or converts some arguments before calling the method for the opcode.
 * The close request deletes the object, so effects must be made with new and the host must not
 * call through the record afterwards.
 */
#include "vst2/audioeffect.h"

#include <cstdint>

namespace {

// A null record or a null object field gives null, which the thunks answer with 0 or by doing
// nothing.
AudioEffect* owner(AEffect* effect) {
  return effect ? static_cast<AudioEffect*>(effect->object) : nullptr;
}

intptr_t KALTRO_VST_CALL dispatchThunk(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                       float opt) {
  AudioEffect* e = owner(effect);
  return e ? e->dispatcher(opcode, index, value, ptr, opt) : 0;
}

void KALTRO_VST_CALL processAccumulatingThunk(AEffect* effect, float** inputs, float** outputs, int32_t frames) {
  if (AudioEffect* e = owner(effect)) e->processAccumulating(inputs, outputs, frames);
}

void KALTRO_VST_CALL processReplacingThunk(AEffect* effect, float** inputs, float** outputs, int32_t frames) {
  if (AudioEffect* e = owner(effect)) e->processReplacing(inputs, outputs, frames);
}

void KALTRO_VST_CALL processDoubleReplacingThunk(AEffect* effect, double** inputs, double** outputs,
                                                 int32_t frames) {
  if (AudioEffect* e = owner(effect)) e->processDoubleReplacing(inputs, outputs, frames);
}

void KALTRO_VST_CALL setParameterThunk(AEffect* effect, int32_t index, float value) {
  if (AudioEffect* e = owner(effect)) e->setParameter(index, value);
}

float KALTRO_VST_CALL getParameterThunk(AEffect* effect, int32_t index) {
  AudioEffect* e = owner(effect);
  return e ? e->getParameter(index) : 0.0f;
}

// Opcodes whose pointer argument the plug-in writes or reads: a null one is
// refused here, answered 0.
bool needsPointer(int32_t opcode) {
  switch (opcode) {
    case effSetProgramName:
    case effGetProgramName:
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
    case effGetChunk:
    case effSetChunk:
      return true;
    default:
      return false;
  }
}

// A size the host claims, as the 32-bit count setChunk takes. A claim no
// 32-bit count holds becomes -1, so that cutting it to 32 bits cannot turn
// a negative or huge claim into a plausible small one.
int32_t byteSize(intptr_t value) {
  // With 64-bit pointers a claim of 4294967308 (2^32 + 12) would be cut to 12; here it fails the
  // upper bound and becomes -1.
  return value >= 0 && value <= INT32_MAX ? static_cast<int32_t>(value) : -1;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback host, int32_t numPrograms, int32_t numParams) : audioMaster(host) {
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = dispatchThunk;
  cEffect.processAccumulating = processAccumulatingThunk;
  cEffect.setParameter = setParameterThunk;
  cEffect.getParameter = getParameterThunk;
  cEffect.numPrograms = numPrograms;
  cEffect.numParams = numParams;
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.ioRatio = 1.0f;
  // Stored as AudioEffect*, the type owner casts the void pointer back to; storing a derived
  // pointer instead would break that cast wherever the two addresses differ.
  cEffect.object = this;
  cEffect.uniqueID = KALTRO_VST_FOURCC('N', 'o', 'E', 'f');
  cEffect.version = 1;
  cEffect.processReplacing = processReplacingThunk;
  cEffect.processDoubleReplacing = processDoubleReplacingThunk;
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // Runs before the switch, so the cases for these opcodes use text and ptr without checking them.
  if (needsPointer(opcode) && !ptr) return 0;
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      // Nothing of the object may be touched from here on, so the answer is a constant.
      delete this;  // the host's last word to this effect
      return 1;
    case effSetProgram:
      // The range is tested on the full-width value, so the cast cannot change it; with 4
      // programs, 4 and -1 are ignored.
      if (value >= 0 && value < cEffect.numPrograms) setProgram(static_cast<int32_t>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      setProgramName(text);
      return 0;
    case effGetProgramName:
      getProgramName(text);
      return 0;
    case effGetParamLabel:
      getParameterLabel(index, text);
      return 0;
    case effGetParamDisplay:
      getParameterDisplay(index, text);
      return 0;
    case effGetParamName:
      getParameterName(index, text);
      return 0;
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      setBlockSize(static_cast<int32_t>(value));
      return 0;
    case effMainsChanged:
      if (value)
        resume();
      else
        suspend();
      return 0;
    case effGetChunk:
      return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
      // A size that does not fit arrives as -1, so setChunk has to cope with a negative size.
      return setChunk(ptr, byteSize(value), index != 0);
    default:
      return 0;  // editor requests included: there is no editor
  }
}

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // Without a host callback the answer is 0, which callers cannot tell from a host's own 0.
  return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setFlag(int32_t flag, bool state) {
  if (state)
    cEffect.flags |= flag;
  else
    cEffect.flags &= ~flag;
}
