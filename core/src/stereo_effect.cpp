/*
 * Gives the effect its starting values and moves them between the atomics and the saved chunk, one
 * relaxed load or store per value, so the three are not one snapshot.
 */
#include "kaltro/stereo_effect.h"

#include <cmath>

namespace kaltro {

StereoEffect::StereoEffect() noexcept {
  for (int i = 0; i < kNumParams; ++i) values[i].store(kParamTable[i].defaultValue, std::memory_order_relaxed);
  seed(path);
}

// NaN already fails the comparison; isfinite is there for positive infinity.
bool StereoEffect::acceptsSampleRate(double rate) { return rate > 0.0 && std::isfinite(rate); }

bool StereoEffect::setSampleRate(double rate) {
  if (!acceptsSampleRate(rate)) return false;
  // The parameter hides the member, hence this->.
  this->rate.store(static_cast<float>(rate), std::memory_order_relaxed);
  return true;
}

void StereoEffect::saveState(unsigned char (&bytes)[kStateChunkSize]) const {
  float current[kNumParams];
  for (int i = 0; i < kNumParams; ++i) current[i] = value(i);
  writeStateChunk(current, bytes);
}

void StereoEffect::restoreState(const unsigned char (&bytes)[kStateChunkSize]) {
  float restored[kNumParams];
  readStateChunk(bytes, restored);
  for (int i = 0; i < kNumParams; ++i) setValue(i, restored[i]);
}

}  // namespace kaltro
