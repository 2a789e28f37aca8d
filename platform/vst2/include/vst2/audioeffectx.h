// The VST 2.x part of the plug-in base: the 2.x opcodes and their defaults.
#pragma once

#include "vst2/audioeffect.h"

class AudioEffectX : public AudioEffect {
 public:
  using AudioEffect::AudioEffect;

  intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

  // [host main thread] Identity and capabilities.
  virtual bool getEffectName(char* /*name*/) { return false; }
  virtual bool getVendorString(char* /*text*/) { return false; }
  virtual bool getProductString(char* /*text*/) { return false; }
  virtual int32_t getVendorVersion() { return 0; }
  // 1 yes, -1 no, 0 don't know.
  virtual int32_t canDo(char* /*text*/) { return 0; }
  virtual int32_t getPlugCategory() { return kPlugCategUnknown; }
  virtual int32_t getGetTailSize() { return 0; }
  virtual int32_t getVstVersion() { return kVstVersion; }
  virtual bool canParameterBeAutomated(int32_t index) { return index >= 0 && index < cEffect.numParams; }
  virtual bool setProcessPrecision(int32_t /*precision*/) { return false; }

  // Switching on asks whether the effect wants MIDI, as 2.x hosts expect.
  void resume() override;
};
