// Kaltro as a VST 2.4 effect: stereo in, stereo out, three parameters.
#pragma once

#include "ChunkBlocks.h"
#include "kaltro/stereo_effect.h"
#include "vst2/audioeffectx.h"

class Kaltro : public AudioEffectX {
 public:
  // Cannot throw; seeds the noise as kaltro::StereoEffect does.
  explicit Kaltro(audioMasterCallback host) noexcept;

  // [audio thread]
  void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
  void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames) override;

  // [any thread]
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

  // [host main thread]
  void setSampleRate(float rate) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;
  int32_t canDo(char* text) override;
  int32_t getPlugCategory() override;

 private:
  template <typename Sample>
  void processStereo(Sample** inputs, Sample** outputs, int32_t sampleFrames);

  char programName[kVstMaxProgNameLen + 1];
  kaltro::StereoEffect effect;
  // The blocks getChunk has handed out that a host may still be reading.
  ChunkBlocks chunks;
};
