// kaltro-vsthost info on a VST 3 bundle: what a host sees of it.
#pragma once

#include <string>

// Prints the factory, its classes, and the audio module's buses, parameters
// and state size. 0 when all is printed, 1 (with a message on standard
// error) when the bundle cannot be loaded or gives no usable audio module.
int printVst3Info(const std::string& path);
