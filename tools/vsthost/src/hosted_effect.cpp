/*
 * Creates a VST 2 effect and makes the host's requests of it. create() passes hostCallback to the
 * entry point and checks the returned record before wrapping it. Later calls go through the
 * plug-in's own function pointers, each under a PluginCall that names the plug-in and the call for
 * a crash report. running_ pairs start() with stop(), and the destructor stops a running effect
 * before closing it.
 */
#include "vsthost/hosted_effect.h"

#include <sstream>
#include <vector>

#include "opcode_names.h"
#include "plugin_guard/crash_report.h"
#include "plugin_guard/foreign_memory.h"
#include "vsthost/host_callback.h"

namespace vsthost {
namespace {

std::string hex(std::uintptr_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

// The first of the record's functions this host calls that is not code;
// null if all are. The host never makes the deprecated accumulating call,
// and makes the process calls only when the plug-in offers them.
const char* nonCodeFunction(const AEffect& record) {
  // The same two conditions as in the double process(), so that function is checked exactly when
  // it could be called.
  const bool doubles = (record.flags & effFlagsCanDoubleReplacing) && record.processDoubleReplacing;
  const struct {
    const void* address;
    const char* name;
    bool called;
  } functions[] = {
      {reinterpret_cast<const void*>(record.dispatcher), "dispatcher", true},
      {reinterpret_cast<const void*>(record.setParameter), "setParameter", true},
      {reinterpret_cast<const void*>(record.getParameter), "getParameter", true},
      {reinterpret_cast<const void*>(record.processReplacing), "processReplacing", record.processReplacing != nullptr},
      {reinterpret_cast<const void*>(record.processDoubleReplacing), "processDoubleReplacing", doubles},
  };
  for (const auto& f : functions) {
    // An entry that will not be called is passed over: a null processReplacing is no reason to
    // refuse the effect, since process() then returns false.
    if (f.called && !plugin_guard::isCode(f.address)) return f.name;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<HostedEffect> HostedEffect::create(const PluginModule& module, std::string& error) {
  // Borrowed from the module's path string and kept in plugin_, one reason the module must outlive
  // the effect.
  const char* plugin = module.path().c_str();
  AEffect* effect;
  {
    const plugin_guard::PluginCall call(plugin, module.entryName().c_str());
    effect = module.entry()(hostCallback);
  }
  const std::string entry = module.path() + ": " + module.entryName();
  if (!effect) {
    error = entry + " returned no effect";
    return nullptr;
  }
  // Read through a copy, so that a pointer to nowhere is refused rather
  // than followed.
  AEffect record;
  // Alignment is tested first, and a misaligned address is refused without any attempt to read it.
  if (reinterpret_cast<std::uintptr_t>(effect) % alignof(AEffect) != 0 ||
      !plugin_guard::copyIfReadable(effect, &record, sizeof record)) {
    error = entry + " returned " + hex(reinterpret_cast<std::uintptr_t>(effect)) + ", not a readable effect record";
    return nullptr;
  }
  // The magic comes before the function check, since the pointers mean nothing if this is some
  // other structure.
  if (record.magic != kEffectMagic) {
    error = entry + " returned something that is not a VST 2 effect (magic " +
            hex(static_cast<uint32_t>(record.magic)) + ")";
    return nullptr;
  }
  if (const char* function = nonCodeFunction(record)) {
    error = module.path() + ": the effect's " + function + " is not code";
    return nullptr;
  }
  // The effect keeps the plug-in's own pointer, not the copy, because each call must hand that
  // pointer back and the plug-in may change the record later. The constructor is private, so
  // make_unique cannot be used.
  return std::unique_ptr<HostedEffect>(new HostedEffect(effect, plugin));
}

HostedEffect::~HostedEffect() {
  stop();
  // Sent even if start() was never called, and last, because the plug-in deletes the record while
  // handling it.
  dispatch(effClose);
}

intptr_t HostedEffect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  const plugin_guard::PluginCall call(plugin_, opcodeName(opcode));
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void HostedEffect::setParameter(int32_t index, float value) {
  const plugin_guard::PluginCall call(plugin_, "setParameter");
  effect_->setParameter(effect_, index, value);
}

float HostedEffect::getParameter(int32_t index) {
  const plugin_guard::PluginCall call(plugin_, "getParameter");
  return effect_->getParameter(effect_, index);
}

std::string HostedEffect::text(int32_t opcode, int32_t index) {
  std::vector<char> buffer(1024, 0);  // plug-ins that overrun the limits still land in it
  dispatch(opcode, index, 0, buffer.data());
  // Ends the text within the buffer even if the plug-in wrote no terminator.
  buffer.back() = 0;
  return buffer.data();
}

int32_t HostedEffect::canDo(const std::string& capability) {
  // The request takes a writable pointer, so the plug-in gets a copy with its own terminator.
  std::vector<char> text(capability.begin(), capability.end());
  text.push_back(0);
  return static_cast<int32_t>(dispatch(effCanDo, 0, 0, text.data()));
}

// The settings are sent while the effect is still switched off, the rate in opt and the block size
// in value. On a running effect the call does nothing, so new settings need stop() first.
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

// Mirrors the end of start(): processing stops before the effect is switched off. It stays open
// until the destructor closes it.
void HostedEffect::stop() {
  if (!running_) return;
  dispatch(effStopProcess);
  dispatch(effMainsChanged, 0, 0);
  running_ = false;
}

bool HostedEffect::process(float** inputs, float** outputs, int32_t frames) {
  if (!effect_->processReplacing) return false;
  const plugin_guard::PluginCall call(plugin_, "processReplacing");
  effect_->processReplacing(effect_, inputs, outputs, frames);
  return true;
}

bool HostedEffect::process(double** inputs, double** outputs, int32_t frames) {
  if (!(effect_->flags & effFlagsCanDoubleReplacing) || !effect_->processDoubleReplacing) return false;
  const plugin_guard::PluginCall call(plugin_, "processDoubleReplacing");
  effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
  return true;
}

}  // namespace vsthost
