// Parameters, their texts, and the 12-byte state chunk.
#include <cstring>

#include "Kaltro.h"
#include "kaltro/params.h"
#include "kaltro/state_chunk.h"
#include "vst2/vst_strings.h"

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
  float values[kaltro::kNumParams];
  for (int32_t i = 0; i < kaltro::kNumParams; ++i) values[i] = getParameter(i);
  unsigned char bytes[kaltro::kStateChunkSize];
  kaltro::writeStateChunk(values, bytes);
  std::memcpy(block, bytes, sizeof bytes);
  *data = block;
  return kaltro::kStateChunkSize;
}

// A null block or one shorter than three floats changes nothing.
int32_t Kaltro::setChunk(void* data, int32_t byteSize, bool /*isPreset*/) {
  if (!data || byteSize < kaltro::kStateChunkSize) return 0;
  unsigned char bytes[kaltro::kStateChunkSize];
  std::memcpy(bytes, data, sizeof bytes);
  float values[kaltro::kNumParams];
  kaltro::readStateChunk(bytes, values);
  for (int32_t i = 0; i < kaltro::kNumParams; ++i) setParameter(i, values[i]);
  return 0;
}
