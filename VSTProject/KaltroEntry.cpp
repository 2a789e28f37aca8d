#include <new>

#include "Kaltro.h"
#include "vst2/plugin_main.h"

// Null when memory runs out; the construction cannot throw.
AudioEffect* createEffectInstance(audioMasterCallback host) { return new (std::nothrow) Kaltro(host); }
