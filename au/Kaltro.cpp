#include "Kaltro.h"

#include "KaltroKernel.h"
#include "kaltro/params.h"
#include "kaltro/version.h"

Kaltro::Kaltro(AudioComponentInstance component) : AUEffectBase(component, /*inProcessesInPlace=*/true) {
  CreateElements();
  Globals()->UseIndexedParameters(kaltro::kNumParams);
  for (int id = 0; id < kaltro::kNumParams; ++id) SetParameter(id, kaltro::kParamTable[id].defaultValue);
}

OSStatus Kaltro::Version() { return static_cast<OSStatus>(kaltro::kPackedVersion); }

OSStatus Kaltro::Initialize() {
  const OSStatus result = AUEffectBase::Initialize();
  // New kernels hold no state until their first reset.
  if (result == noErr) Reset(kAudioUnitScope_Global, 0);
  return result;
}

OSStatus Kaltro::GetParameterInfo(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                  AudioUnitParameterInfo& outParameterInfo) {
  outParameterInfo.flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable;
  if (inScope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidParameter;
  if (inParameterID >= static_cast<AudioUnitParameterID>(kaltro::kNumParams)) return kAudioUnitErr_InvalidParameter;
  const kaltro::ParamInfo& p = kaltro::kParamTable[inParameterID];
  FillInParameterName(outParameterInfo, p.name);
  outParameterInfo.unit = kAudioUnitParameterUnit_Generic;
  outParameterInfo.minValue = p.minValue;
  outParameterInfo.maxValue = p.maxValue;
  outParameterInfo.defaultValue = p.defaultValue;
  return noErr;
}

OSStatus Kaltro::GetParameterValueStrings(AudioUnitScope, AudioUnitParameterID, CFArrayRef*) {
  return kAudioUnitErr_InvalidProperty;  // no parameter has named values
}

// Zero samples, each 1 / rate seconds long: nothing is delayed, and nothing
// is said to ring on once the input falls silent.
Float64 Kaltro::GetLatency() { return (1.0 / GetSampleRate()) * 0.0; }

Float64 Kaltro::GetTailTime() { return (1.0 / GetSampleRate()) * 0.0; }

std::unique_ptr<ausdk::AUKernelBase> Kaltro::NewKernel() { return std::make_unique<KaltroKernel>(*this); }
