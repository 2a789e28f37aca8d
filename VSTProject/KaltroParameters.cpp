// Parameters, their texts, and the 12-byte state chunk.
#include <cstring>

#include "Kaltro.h"
#include "kaltro/params.h"
#include "vst2/vst_strings.h"

namespace {

constexpr int32_t kChunkSize = kaltro::kNumParams * sizeof(float);

// Restored values are pinned into [0, 1]; a NaN stays NaN.
float pinned(float value) {
  if (value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

}  // namespace

std::atomic<float>* Kaltro::parameter(int32_t index) {
  switch (index) {
    case kaltro::kParamA:
      return &A;
    case kaltro::kParamB:
      return &B;
    case kaltro::kParamC:
      return &C;
    default:
      return nullptr;
  }
}

// Stored unclamped: only setChunk pins.
void Kaltro::setParameter(int32_t index, float value) {
  if (std::atomic<float>* p = parameter(index)) p->store(value, std::memory_order_relaxed);
}

float Kaltro::getParameter(int32_t index) {
  const std::atomic<float>* p = parameter(index);
  return p ? p->load(std::memory_order_relaxed) : 0.0f;
}

void Kaltro::getParameterName(int32_t index, char* text) {
  if (kaltro::isParamIndex(index)) vst_strncpy(text, kaltro::kParamTable[index].name, kVstMaxParamStrLen);
}

void Kaltro::getParameterLabel(int32_t index, char* label) {
  if (kaltro::isParamIndex(index)) vst_strncpy(label, kaltro::kParamTable[index].label, kVstMaxParamStrLen);
}

// The raw normalised value, not what it maps to.
void Kaltro::getParameterDisplay(int32_t index, char* text) {
  if (kaltro::isParamIndex(index)) float2string(getParameter(index), text, kVstMaxParamStrLen);
}

// A fresh block per call, valid until the calling thread's next getChunk
// has returned, whatever other host threads save in between.
int32_t Kaltro::getChunk(void** data, bool /*isPreset*/) {
  if (!data) return 0;
  float* block = chunks.lend();
  if (!block) return 0;
  for (int32_t i = 0; i < kaltro::kNumParams; ++i) block[i] = getParameter(i);
  *data = block;
  return kChunkSize;
}

// A null block or one shorter than three floats changes nothing.
int32_t Kaltro::setChunk(void* data, int32_t byteSize, bool /*isPreset*/) {
  if (!data || byteSize < kChunkSize) return 0;
  float values[kaltro::kNumParams];
  std::memcpy(values, data, sizeof values);
  for (int32_t i = 0; i < kaltro::kNumParams; ++i) setParameter(i, pinned(values[i]));
  return 0;
}
