// Which plug-in format a path holds, told from the path itself, so that
// every tool picks the same loader for it.
#pragma once

#include <string>

namespace vsthost {

enum class PluginFormat { Vst2, Vst3, Clap, Lv2 };

// A file ending in .clap is a CLAP module; a folder ending in .lv2 or
// holding a manifest.ttl is an LV2 bundle; a folder, a name ending in .vst3
// or a file inside a .vst3 bundle is VST 3; anything else is taken for a
// VST 2 binary. The endings are read in any case.
PluginFormat formatOfPath(const std::string& path);

}  // namespace vsthost
