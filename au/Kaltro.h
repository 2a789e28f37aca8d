// Kaltro as an Audio Unit effect: three global parameters, one kernel per
// channel, processing in place.
#pragma once

#include "ausdk/AUEffectBase.h"

class Kaltro : public ausdk::AUEffectBase {
 public:
  explicit Kaltro(AudioComponentInstance component);

  OSStatus Version() override;
  OSStatus Initialize() override;
  OSStatus GetParameterInfo(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                            AudioUnitParameterInfo& outParameterInfo) override;
  OSStatus GetParameterValueStrings(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                    CFArrayRef* outStrings) override;
  Float64 GetLatency() override;
  Float64 GetTailTime() override;
  bool SupportsTail() override { return true; }
  std::unique_ptr<ausdk::AUKernelBase> NewKernel() override;
};
