// Parameters, their texts, and the 12-byte state chunk.
#include <cstring>

#include "Kaltro.h"
#include "kaltro/parameter_text.h"
#include "kaltro/params.h"
#include "vst2/vst_strings.h"

// Stored unclamped: only setChunk pins.
void Kaltro::setParameter(int32_t index, float value) {
  if (kaltro::isParamIndex(index)) effect.setValue(index, value);
}

float Kaltro::getParameter(int32_t index) { return kaltro::isParamIndex(index) ? effect.value(index) : 0.0f; }

void Kaltro::getParameterName(int32_t index, char* text) {
  if (kaltro::isParamIndex(index)) vst_strncpy(text, kaltro::kParamTable[index].name, kVstMaxParamStrLen);
}

void Kaltro::getParameterLabel(int32_t index, char* label) {
  if (kaltro::isParamIndex(index)) vst_strncpy(label, kaltro::kParamTable[index].label, kVstMaxParamStrLen);
}

void Kaltro::getParameterDisplay(int32_t index, char* text) {
  if (!kaltro::isParamIndex(index)) return;
  kaltro::ParameterText display;
  kaltro::displayText(effect.value(index), display);
  vst_strncpy(text, display, kVstMaxParamStrLen);
}

// A fresh block per call, valid until the calling thread's next getChunk
// has returned, whatever other host threads save in between.
int32_t Kaltro::getChunk(void** data, bool /*isPreset*/) {
  if (!data) return 0;
  float* block = chunks.lend();
  if (!block) return 0;
  unsigned char bytes[kaltro::kStateChunkSize];
  effect.saveState(bytes);
  std::memcpy(block, bytes, sizeof bytes);
  *data = block;
  return kaltro::kStateChunkSize;
}

// A null block or one shorter than three floats changes nothing.
int32_t Kaltro::setChunk(void* data, int32_t byteSize, bool /*isPreset*/) {
  if (!data || byteSize < kaltro::kStateChunkSize) return 0;
  unsigned char bytes[kaltro::kStateChunkSize];
  std::memcpy(bytes, data, sizeof bytes);
  effect.restoreState(bytes);
  return 0;
}
