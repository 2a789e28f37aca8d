// The host a CLAP plug-in is made with: its name, no extensions of its own,
// and requests that change nothing (this host neither restarts, nor
// schedules processing, nor calls back on its main thread).
#pragma once

#include <clap/host.h>

namespace claphost {

class HostContext {
 public:
  HostContext();
  HostContext(const HostContext&) = delete;
  HostContext& operator=(const HostContext&) = delete;

  // Lives as long as the plug-in made with it.
  const clap_host* host() const { return &host_; }

 private:
  clap_host host_;
};

}  // namespace claphost
