// One effect instance created through a plug-in's entry point, with the
// requests a host makes of it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "vsthost/plugin_module.h"

namespace vsthost {

class HostedEffect {
 public:
  // Calls the entry point; null (and a reason in error) if it gives no
  // effect, no readable VST 2 record, or one whose functions are not code.
  // The module must outlive the effect.
  static std::unique_ptr<HostedEffect> create(const PluginModule& module, std::string& error);
  // Sends the close request, after which the plug-in has deleted itself.
  ~HostedEffect();

  HostedEffect(const HostedEffect&) = delete;
  HostedEffect& operator=(const HostedEffect&) = delete;

  const AEffect& record() const { return *effect_; }
  AEffect* raw() { return effect_; }

  intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

  // A text request (names, displays, labels): the text up to its terminator,
  // read from a buffer far larger than any limit.
  std::string text(int32_t opcode, int32_t index = 0);
  int32_t canDo(const std::string& capability);

  // Open, sample rate, block size and switch on: what hosts do first. With a
  // precision (kVstProcessPrecision32 or 64) it also says, before switching
  // on, which process call will come.
  void start(float sampleRate, int32_t blockSize, std::optional<int32_t> precision = std::nullopt);
  void stop();

  void setParameter(int32_t index, float value);
  float getParameter(int32_t index);

  // False if the plug-in has no such process call.
  bool process(float** inputs, float** outputs, int32_t frames);
  bool process(double** inputs, double** outputs, int32_t frames);

 private:
  HostedEffect(AEffect* effect, const char* plugin) : effect_(effect), plugin_(plugin) {}

  AEffect* effect_;
  const char* plugin_;  // the module's path, named when the plug-in crashes
  bool running_ = false;
};

}  // namespace vsthost
