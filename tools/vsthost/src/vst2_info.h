// kaltro-vsthost info on a VST 2 binary: what a host sees of it.
#pragma once

#include <string>
#include <vector>

// Makes one effect through the binary's entry point and prints its record,
// identity, capabilities (the usual ones, then extraCanDos), program name
// and parameters. 0 when all is printed, 1 (with a message on standard
// error) when the binary cannot be loaded or gives no usable effect.
int printVst2Info(const std::string& path, const std::vector<std::string>& extraCanDos);
