// Kaltro as an LV2 plug-in: the core effect's 32-bit path, driven by LV2
// ports.
#include <lv2/core/lv2.h>

#include <new>

#include "KaltroPorts.h"
#include "kaltro/identity.h"
#include "kaltro/params.h"
#include "kaltro/stereo_effect.h"

namespace {

using namespace kaltro::lv2ttl;

struct KaltroLv2 {
  const float* audioIn[2] = {nullptr, nullptr};
  float* audioOut[2] = {nullptr, nullptr};
  const float* control[kaltro::kNumParams] = {nullptr, nullptr, nullptr};
  kaltro::StereoEffect effect;
};

// [instantiation thread] Null for a rate the effect refuses, before any
// effect is made (whose noise would draw from rand()), and when memory runs
// out.
LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const*) {
  if (!kaltro::StereoEffect::acceptsSampleRate(sampleRate)) return nullptr;
  auto* k = new (std::nothrow) KaltroLv2;
  if (k) k->effect.setSampleRate(sampleRate);
  return k;
}

void connectPort(LV2_Handle instance, uint32_t port, void* data) {
  auto* k = static_cast<KaltroLv2*>(instance);
  switch (port) {
    case kInLeft:
    case kInRight:
      k->audioIn[port - kInLeft] = static_cast<const float*>(data);
      break;
    case kOutLeft:
    case kOutRight:
      k->audioOut[port - kOutLeft] = static_cast<float*>(data);
      break;
    case kFreq:
    case kReso:
    case kOutput:
      k->control[port - kFreq] = static_cast<const float*>(data);
      break;
    default:
      break;
  }
}

// [instantiation thread]
void activate(LV2_Handle instance) { static_cast<KaltroLv2*>(instance)->effect.startAgain(); }

// [audio thread] The controls are read once, at the start of the call; one
// the host has not connected reads as its default.
void run(LV2_Handle instance, uint32_t sampleCount) {
  auto* k = static_cast<KaltroLv2*>(instance);
  for (int i = 0; i < kaltro::kNumParams; ++i)
    k->effect.setValue(i, k->control[i] ? *k->control[i] : kaltro::kParamTable[i].defaultValue);
  const auto frames = static_cast<int32_t>(sampleCount > INT32_MAX ? INT32_MAX : sampleCount);
  k->effect.process<float>(k->audioIn[0], k->audioIn[1], k->audioOut[0], k->audioOut[1], frames);
}

void cleanup(LV2_Handle instance) { delete static_cast<KaltroLv2*>(instance); }

const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor kDescriptor = {kaltro::kLv2Uri, instantiate, connectPort, activate, run, nullptr, cleanup,
                                    extensionData};

}  // namespace

// [host, any thread] The bundle's one plug-in.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
