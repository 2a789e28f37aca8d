#include <new>

#include "Kaltro.h"
#include "vst2/plugin_main.h"

AudioEffect* createEffectInstance(audioMasterCallback host) {
  try {
    return new Kaltro(host);
  } catch (...) {  // nothing may escape into the host
    return nullptr;
  }
}
