// The module's exports: GetPluginFactory, and the pair of functions a host
// calls after loading and before unloading the module (ModuleEntry and
// ModuleExit on Linux, InitDll and ExitDll on Windows), which have nothing
// to set up or tear down here.
#include "vst3/module_entry.h"

#if defined(_WIN32)
// The module definition file names the exports: undecorated, although
// GetPluginFactory is __stdcall in the 32-bit DLL.
#define KALTRO_VST3_EXPORT extern "C"
#else
#define KALTRO_VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

KALTRO_VST3_EXPORT v3_plugin_factory** V3_API GetPluginFactory() {
  static vst3::Factory factory(vst3::pluginFactoryDescription());
  factory.ref();
  return factory.interfacePointer();
}

#if defined(_WIN32)
KALTRO_VST3_EXPORT bool InitDll() { return true; }
KALTRO_VST3_EXPORT bool ExitDll() { return true; }
#else
KALTRO_VST3_EXPORT bool ModuleEntry(void* /*libraryHandle*/) { return true; }
KALTRO_VST3_EXPORT bool ModuleExit() { return true; }
#endif
