// Where in a VST 3 bundle the binary for this platform lies.
#pragma once

#include <string>

namespace vst3host {

// Whether path names a VST 3 bundle or binary rather than a VST 2 one: a
// folder, a name ending in .vst3, or a file inside a .vst3 bundle.
bool isVst3Path(const std::string& path);

// The bundle folder's binary for this platform (NAME.vst3/Contents/
// x86_64-linux/NAME.so, aarch64-linux in the aarch64 build, or x86_64-win or
// x86-win and NAME.vst3 in the Windows builds), or path itself when it is no
// folder. Empty, with a reason
// in error, for a folder without that binary.
std::string bundleBinary(const std::string& path, std::string& error);

// For a bundle folder without a binary for this platform, the word size of
// the Windows binary it holds instead: 64 for Contents/x86_64-win/NAME.vst3,
// else 32 for Contents/x86-win/NAME.vst3, else 0 (and 0 for no folder).
int windowsOnlyBinaryBits(const std::string& path);

}  // namespace vst3host
