// Both precisions run the core's stereo loop on the effect's own state.
#include "Kaltro.h"

template <typename Sample>
void Kaltro::processStereo(Sample** inputs, Sample** outputs, int32_t sampleFrames) {
  // The rate is the host's as this layer holds it, a float.
  const float rate = getSampleRate();
  const bool buffers = inputs && outputs;
  kaltro::processStereo<Sample>(stereo, buffers ? inputs[0] : nullptr, buffers ? inputs[1] : nullptr,
                                buffers ? outputs[0] : nullptr, buffers ? outputs[1] : nullptr, sampleFrames,
                                A.load(std::memory_order_relaxed), B.load(std::memory_order_relaxed),
                                C.load(std::memory_order_relaxed), rate);
}

void Kaltro::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
  processStereo(inputs, outputs, sampleFrames);
}

void Kaltro::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames) {
  processStereo(inputs, outputs, sampleFrames);
}
