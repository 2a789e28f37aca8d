// The stereo loop, shared by both precisions.
#include <type_traits>

#include "Kaltro.h"
#include "kaltro/recovery.h"

template <typename Sample>
void Kaltro::processStereo(Sample** inputs, Sample** outputs, int32_t sampleFrames) {
  // One block setup per call, before anything else, also for empty calls.
  const float rate = getSampleRate();
  const kaltro::MappedCoefficients next = mapping.map(
      A.load(std::memory_order_relaxed), B.load(std::memory_order_relaxed), C.load(std::memory_order_relaxed), rate);
  kaltro::beginBlock(smoother, next);
  kaltro::dropNonFiniteStarts(smoother);
  if (sampleFrames <= 0) return;
  if (!inputs || !outputs || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;

  const Sample* inL = inputs[0];
  const Sample* inR = inputs[1];
  Sample* outL = outputs[0];
  Sample* outR = outputs[1];
  for (int32_t i = 0; i < sampleFrames; ++i) {
    // Both inputs are read before either output is written: in place works.
    const double xL = kaltro::guard(static_cast<double>(inL[i]), ditherStateL);
    const double xR = kaltro::guard(static_cast<double>(inR[i]), ditherStateR);
    const kaltro::Coefficients k = kaltro::blend(smoother, sampleFrames - 1 - i, sampleFrames);
    const double yL = kaltro::tick(left, xL, k.f, k.r, k.g);
    const double yR = kaltro::tick(right, xR, k.f, k.r, k.g);
    if constexpr (std::is_same_v<Sample, float>) {
      outL[i] = kaltro::ditherToFloat(yL, ditherStateL);
      outR[i] = kaltro::ditherToFloat(yR, ditherStateR);
    } else {
      // No dither, but the states move as if there were.
      kaltro::advance(ditherStateL);
      kaltro::advance(ditherStateR);
      outL[i] = yL;
      outR[i] = yR;
    }
  }
  kaltro::resetIfNotFinite(left);
  kaltro::resetIfNotFinite(right);
}

void Kaltro::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
  processStereo(inputs, outputs, sampleFrames);
}

void Kaltro::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames) {
  processStereo(inputs, outputs, sampleFrames);
}
