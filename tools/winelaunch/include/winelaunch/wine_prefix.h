// Where wine keeps the Windows installation it runs programs in (its
// prefix), and the note a tool gives before wine's first run there, which
// makes the prefix and takes a while. For every tool that runs wine:
// kaltro-render and kaltro-vsthost.
#pragma once

#include <string>

namespace winelaunch {

// WINEPREFIX where it is set and not empty, else HOME's .wine, as wine
// picks it; empty if neither is known.
std::string winePrefix();

// Whether wine has yet to make the prefix: it holds no system.reg.
bool winePrefixIsNew(const std::string& prefix);

// "preparing a wine prefix in PREFIX (...)" when the prefix wine is about to
// run in is new, for the caller to print with its name before it starts
// wine; empty when wine has made it already.
std::string newWinePrefixNote();

}  // namespace winelaunch
