// What each plug-in provides to the module's entry points.
#pragma once

#include "vst3/factory.h"

namespace vst3 {

// The module's classes; lives as long as the module.
const FactoryDescription& pluginFactoryDescription();

}  // namespace vst3
