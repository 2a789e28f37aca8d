// The render host run under wine as a child of this process, its standard
// input and output piped to this one and its standard error shared.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "wine/descriptor_stream.h"
#include "wine/remote_render_plugin.h"

namespace render {

class WineHost final : public RemoteHost {
 public:
  // Runs `wine exe args...` from PATH, with WINEPREFIX and WINEDEBUG from the
  // environment (WINEDEBUG=-all where it is unset). Null, with a reason that
  // says what to install, if it cannot be started.
  static std::unique_ptr<WineHost> spawn(const std::string& exe, const std::vector<std::string>& args,
                                         std::string& error);
  ~WineHost() override;  // closes the pipes, which ends the host, and waits for it

  WineHost(const WineHost&) = delete;
  WineHost& operator=(const WineHost&) = delete;

  protocol::ByteStream& stream() override { return stream_; }
  // How the host ended; a host that reports a plug-in crash ends this
  // process too, as that crash would have here.
  std::string whyEnded() override;

 private:
  WineHost(pid_t pid, int toHost, int fromHost)
      : pid_(pid), toHost_(toHost), fromHost_(fromHost), stream_(fromHost, toHost) {}

  void closePipes();
  int wait();  // the wait status; once

  pid_t pid_;
  int toHost_, fromHost_;
  DescriptorStream stream_;
  bool waited_ = false;
  int status_ = 0;
};

}  // namespace render
