// The plug-in's entry point, exported as VSTPluginMain and as main (the
// name older hosts look for): asks the host's version, makes the effect.
#include "vst2/plugin_main.h"

#if defined(_WIN32)
#include <windows.h>
#define KALTRO_VST_EXPORT extern "C" __declspec(dllexport)
#else
#define KALTRO_VST_EXPORT extern "C" __attribute__((visibility("default")))
#endif

KALTRO_VST_EXPORT AEffect* KALTRO_VST_CALL VSTPluginMain(audioMasterCallback host) {
  if (!host) return nullptr;
  // A host that answers 0 predates this interface.
  if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  AudioEffect* effect = createEffectInstance(host);
  return effect ? effect->getAeffect() : nullptr;
}

#if defined(_WIN32)
// Windows exports VSTPluginMain a second time as main through the module
// definition file.

HINSTANCE hInstance = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
  hInstance = instance;
  return TRUE;
}
#else
// The same function under the name main; the asm label avoids declaring a
// C++ function called main.
KALTRO_VST_EXPORT AEffect* KALTRO_VST_CALL vstPluginMainAlias(audioMasterCallback host) __asm__("main");
AEffect* vstPluginMainAlias(audioMasterCallback host) { return VSTPluginMain(host); }
#endif
