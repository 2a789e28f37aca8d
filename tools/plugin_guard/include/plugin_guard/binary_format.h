// Why a binary does not load when it is built for another platform: read
// from its header, because the loader's own answer ("Windows error 193",
// "wrong ELF class") does not say what the file is or what would load it.
#pragma once

#include <string>

namespace plugin_guard {

// "PATH is a 32-bit (i386) DLL; this host is 64-bit: use the 32-bit
// kaltro-vsthost.exe" (the running program's name), "PATH is a Windows DLL ...; this host loads x86-64
// Linux libraries" and the like; empty when the file is no binary format
// known here or one for this very platform, so that the loader's reason
// is the one to give.
std::string otherPlatformReason(const std::string& path);

// 64 or 32 for a Windows DLL for x86-64 or i386, else 0.
int x86DllBits(const std::string& path);

}  // namespace plugin_guard
