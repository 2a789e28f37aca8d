// Kaltro as a VST 2.4 effect: stereo in, stereo out, three parameters.
#pragma once

#include <atomic>
#include <set>
#include <string>

#include "ChunkBlocks.h"
#include "kaltro/stereo_path.h"
#include "vst2/audioeffectx.h"

class Kaltro : public AudioEffectX {
 public:
  explicit Kaltro(audioMasterCallback host);
  ~Kaltro() override;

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
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;
  int32_t canDo(char* text) override;
  int32_t getPlugCategory() override;

 private:
  template <typename Sample>
  void processStereo(Sample** inputs, Sample** outputs, int32_t sampleFrames);

  std::atomic<float>* parameter(int32_t index);

  char programName[kVstMaxProgNameLen + 1];
  std::set<std::string, std::less<>> canDoSet;
  // Written by host threads, read once per processing call.
  std::atomic<float> A{0.5f};
  std::atomic<float> B{0.5f};
  std::atomic<float> C{1.0f};
  // The processing path's own state: both filter channels, the shared
  // smoother and both dither states.
  kaltro::StereoPath stereo;
  // The blocks getChunk has handed out that a host may still be reading.
  ChunkBlocks chunks;
};
