// kaltro-vsthost info on a CLAP module: what a host sees of it.
#pragma once

#include <string>

// Prints the module's entry version and descriptors, and the first plug-in's
// audio ports, latency, parameters and state size. 0 when all is printed,
// 1 (with a message on standard error) when the module cannot be loaded or
// its first plug-in cannot be made.
int printClapInfo(const std::string& path);
