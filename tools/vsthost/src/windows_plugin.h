// A Windows plug-in given to the Linux kaltro-vsthost: shown by the Windows
// build's kaltro-vsthost.exe of its word size, run under wine, as
// kaltro-render renders one in the Windows build's render host.
#pragma once

#include <string>
#include <vector>

// 64 or 32 for a Windows plug-in: an x86-64 or i386 DLL (a VST 2 DLL, a CLAP
// file, a VST 3 bundle's Windows binary) or a VST 3 bundle holding Windows
// binaries only; else 0.
int windowsPluginBits(const std::string& path);

// Runs `info PLUGIN` with the --can-do texts given in the kaltro-vsthost.exe
// of that word size (host, or the Windows build's when empty) under wine, its
// output and messages this process's. The status to exit with: the
// program's own, or 1 with a message that says what is missing when it
// cannot be run.
int printInfoUnderWine(const std::string& plugin, int bits, const std::string& host,
                       const std::vector<std::string>& canDos);
