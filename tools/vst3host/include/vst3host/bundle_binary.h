// Where in a VST 3 bundle the binary for this platform lies.
#pragma once

#include <string>

namespace vst3host {

// Whether path names a VST 3 bundle or binary rather than a VST 2 one: a
// folder, a name ending in .vst3, or a file inside a .vst3 bundle.
bool isVst3Path(const std::string& path);

// The bundle folder's binary for this platform (NAME.vst3/Contents/
// x86_64-linux/NAME.so, or x86_64-win or x86-win and NAME.vst3 in the
// Windows builds), or path itself when it is no folder. Empty, with a reason
// in error, for a folder without that binary.
std::string bundleBinary(const std::string& path, std::string& error);

}  // namespace vst3host
