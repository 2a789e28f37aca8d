// The host every CLAP plug-in is made with: its name, no extensions of its
// own, and requests that change nothing (this host neither restarts, nor
// schedules processing, nor calls back on its main thread). It holds no
// state, so that one serves every plug-in.
#pragma once

#include <clap/host.h>

namespace claphost {

const clap_host* host();

}  // namespace claphost
