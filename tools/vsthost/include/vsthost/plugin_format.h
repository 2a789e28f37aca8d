// Which plug-in format a path holds, told from the path itself, so that
// every tool picks the same loader for it; and the path checks every tool
// makes before loading anything, so that a mistyped or swapped argument is
// told as what it is rather than as a loader's failure.
#pragma once

#include <optional>
#include <string>

namespace vsthost {

enum class PluginFormat { Vst2, Vst3, Clap, Lv2 };

// A file ending in .clap is a CLAP module; a folder ending in .lv2 or
// holding a manifest.ttl is an LV2 bundle; a folder, a name ending in .vst3
// or a file inside a .vst3 bundle is VST 3; anything else is taken for a
// VST 2 binary. The endings are read in any case.
PluginFormat formatOfPath(const std::string& path);

// "VST 2", "VST 3", "CLAP", "LV2".
const char* formatName(PluginFormat format);

// formatOfPath for a path that can hold a plug-in at all; nothing, and a
// message naming the path, for one that cannot:
//   "PATH: no such file" (nothing there, or a symbolic link to nothing);
//   "PATH is a folder but no plug-in bundle: ..." (a folder that neither
//     ends in .vst3 or .lv2 nor holds Contents/ or manifest.ttl), naming
//     the bundles looked for;
//   "PATH is a sound file (WAV), not a plug-in: ..." (a file that begins
//     as a sound file does), asking whether the arguments are swapped.
// Reads at most a regular file's first 12 bytes; loads nothing.
std::optional<PluginFormat> checkedFormatOfPath(const std::string& path, std::string& problem);

}  // namespace vsthost
