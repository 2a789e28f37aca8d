// kaltro-vsthost info for an LV2 bundle.
#pragma once

#include <string>

// Prints what the bundle's plug-in (the one named by uri, or its only one)
// tells a host, and makes an instance of it to show that it runs here. The
// exit status: 0, or 1 when it cannot be loaded or made.
int printLv2Info(const std::string& path, const std::string& uri);
