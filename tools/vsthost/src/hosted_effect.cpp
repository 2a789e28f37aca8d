#include "vsthost/hosted_effect.h"

#include <vector>

#include "vsthost/host_callback.h"

namespace vsthost {

std::unique_ptr<HostedEffect> HostedEffect::create(const PluginModule& module, std::string& error) {
  AEffect* effect = module.entry()(hostCallback);
  if (!effect) {
    error = module.path() + ": " + module.entryName() + " returned no effect";
    return nullptr;
  }
  if (effect->magic != kEffectMagic || !effect->dispatcher) {
    error = module.path() + ": " + module.entryName() + " returned something that is not a VST 2 effect";
    return nullptr;
  }
  return std::unique_ptr<HostedEffect>(new HostedEffect(effect));
}

HostedEffect::~HostedEffect() {
  stop();
  dispatch(effClose);
}

intptr_t HostedEffect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string HostedEffect::text(int32_t opcode, int32_t index) {
  std::vector<char> buffer(1024, 0);  // plug-ins that overrun the limits still land in it
  dispatch(opcode, index, 0, buffer.data());
  buffer.back() = 0;
  return buffer.data();
}

int32_t HostedEffect::canDo(const std::string& capability) {
  std::vector<char> text(capability.begin(), capability.end());
  text.push_back(0);
  return static_cast<int32_t>(dispatch(effCanDo, 0, 0, text.data()));
}

void HostedEffect::start(float sampleRate, int32_t blockSize, std::optional<int32_t> precision) {
  if (running_) return;
  dispatch(effOpen);
  dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
  dispatch(effSetBlockSize, 0, blockSize);
  if (precision) dispatch(effSetProcessPrecision, 0, *precision);
  dispatch(effMainsChanged, 0, 1);
  dispatch(effStartProcess);
  running_ = true;
}

void HostedEffect::stop() {
  if (!running_) return;
  dispatch(effStopProcess);
  dispatch(effMainsChanged, 0, 0);
  running_ = false;
}

bool HostedEffect::process(float** inputs, float** outputs, int32_t frames) {
  if (!effect_->processReplacing) return false;
  effect_->processReplacing(effect_, inputs, outputs, frames);
  return true;
}

bool HostedEffect::process(double** inputs, double** outputs, int32_t frames) {
  if (!(effect_->flags & effFlagsCanDoubleReplacing) || !effect_->processDoubleReplacing) return false;
  effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
  return true;
}

}  // namespace vsthost
