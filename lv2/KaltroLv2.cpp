// Kaltro as an LV2 plug-in: the stereo loop of the VST form's 32-bit path,
// driven by LV2 ports.
#include <lv2/core/lv2.h>

#include <new>

#include "kaltro/identity.h"
#include "kaltro/params.h"
#include "kaltro/stereo_path.h"

namespace {

constexpr const char* kUri = kaltro::kLv2Uri;

// The port indices of kaltro.ttl.
enum Port : uint32_t { kInLeft, kInRight, kOutLeft, kOutRight, kFreq, kReso, kOutput, kNumPorts };

struct KaltroLv2 {
  // The rate a float holds, as the VST form reads it, so both sound alike.
  float sampleRate = 44100.0f;
  const float* audioIn[2] = {nullptr, nullptr};
  float* audioOut[2] = {nullptr, nullptr};
  const float* control[kaltro::kNumParams] = {nullptr, nullptr, nullptr};
  kaltro::StereoPath stereo;
};

// A control port the host has not connected reads as its default.
float controlValue(const KaltroLv2& k, int index) {
  return k.control[index] ? *k.control[index] : kaltro::kParamTable[index].defaultValue;
}

// [instantiation thread] Seeds the noise and zeroes the filter, as the VST
// effect's construction does.
LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const*) {
  auto* k = new (std::nothrow) KaltroLv2;
  if (!k) return nullptr;
  k->sampleRate = static_cast<float>(sampleRate);
  kaltro::seed(k->stereo);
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

// [instantiation thread] A fresh start: the filter silent and the glide from
// its initial values. The noise runs on, as it does across VST calls.
void activate(LV2_Handle instance) { kaltro::startAgain(static_cast<KaltroLv2*>(instance)->stereo); }

// [audio thread] The controls are read once, at the start of the call.
void run(LV2_Handle instance, uint32_t sampleCount) {
  auto* k = static_cast<KaltroLv2*>(instance);
  const auto frames = static_cast<int32_t>(sampleCount > INT32_MAX ? INT32_MAX : sampleCount);
  kaltro::processStereo<float>(k->stereo, k->audioIn[0], k->audioIn[1], k->audioOut[0], k->audioOut[1], frames,
                               controlValue(*k, kaltro::kParamA), controlValue(*k, kaltro::kParamB),
                               controlValue(*k, kaltro::kParamC), k->sampleRate);
}

void cleanup(LV2_Handle instance) { delete static_cast<KaltroLv2*>(instance); }

const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor kDescriptor = {kUri, instantiate, connectPort, activate, run, nullptr, cleanup, extensionData};

}  // namespace

// [host, any thread] The bundle's one plug-in.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
