// The text of a VST 3 bundle's moduleinfo.json (plain JSON, which hosts read
// as JSON5): the bundle's name and what its factory reports of itself and
// its classes.
#pragma once

#include <string>
#include <vector>

#include "vst3host/vst3_module.h"

namespace vst3moduleinfo {

// name is the bundle's folder name without ".vst3". The module's version is
// its first class's. Every class must carry its details (the second
// factory's class info).
std::string moduleInfoJson(const std::string& name, const vst3host::FactoryInfo& factory,
                           const std::vector<vst3host::ClassInfo>& classes);

}  // namespace vst3moduleinfo
