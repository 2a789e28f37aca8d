// Both precisions run the effect's stereo loop at the values in force.
#include "Kaltro.h"

template <typename Sample>
void Kaltro::processStereo(Sample** inputs, Sample** outputs, int32_t sampleFrames) {
  // With either array null, all four channel pointers go on as null, since indexing a null array
  // is undefined. The call still reaches effect.process with sampleFrames unchanged, so null
  // channels are handled there, for both precisions.
  const bool buffers = inputs && outputs;
  effect.process<Sample>(buffers ? inputs[0] : nullptr, buffers ? inputs[1] : nullptr,
                         buffers ? outputs[0] : nullptr, buffers ? outputs[1] : nullptr, sampleFrames);
}

void Kaltro::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
  processStereo(inputs, outputs, sampleFrames);
}

void Kaltro::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames) {
  processStereo(inputs, outputs, sampleFrames);
}
