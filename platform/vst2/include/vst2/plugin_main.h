// What each plug-in provides to the entry point: the factory of its effect.
#pragma once

#include "vst2/audioeffect.h"

// [host main thread] Returns a new effect, or null if none could be made.
// Must not throw.
AudioEffect* createEffectInstance(audioMasterCallback host);
