// Kaltro's VST 3 classes, compiled in with the fuzz build's instrumentation,
// made through the module's own factory by our VST 3 host as it makes any
// bundle's, and driven through their vtables as a host drives them.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "vst3/module_entry.h"
#include "vst3host/vst3_module.h"
#include "vst3host/vst3_plugin.h"

inline const vst3host::Vst3Module& kaltroModule() {
  static vst3::Factory factory(vst3::pluginFactoryDescription());
  static const std::unique_ptr<vst3host::Vst3Module> module = vst3host::Vst3Module::inProcess(
      reinterpret_cast<v3_plugin_factory_cpp**>(factory.interfacePointer()), "Kaltro (compiled in)");
  return *module;
}

// A fresh plug-in: component and audio processor, and its controller given
// the component's state.
inline std::unique_ptr<vst3host::Vst3Plugin> kaltroPlugin() {
  std::string error;
  auto plugin = vst3host::Vst3Plugin::create(kaltroModule(), error);
  if (!plugin) std::abort();
  return plugin;
}
