/*
 * Starts the render host as a child with one pipe in each direction, and collects its exit status
 * when it is over. The destructor and whyEnded both close the pipes before they wait: a host still
 * reading requests sees its input end only then, and waiting first could block for good. Either
 * may come after the other, as the descriptors turn to -1 once closed and the status is kept after
 * the first wait.
 */
#include "wine/wine_host.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/signal_cleanup.h"
#include "plugin_guard/crash_report.h"
#include "winelaunch/wine_command.h"

namespace render {

std::unique_ptr<WineHost> WineHost::spawn(const std::string& exe, const std::vector<std::string>& args,
                                          std::string& error) {
  int toHost[2], fromHost[2];
  // Close-on-exec keeps this process's pipe ends out of the child, which would otherwise hold its
  // own input open. The copies that dup2 makes for the child lack the flag, so they survive.
  if (pipe2(toHost, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe for the render host: ") + std::strerror(errno);
    return nullptr;
  }
  if (pipe2(fromHost, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe for the render host: ") + std::strerror(errno);
    close(toHost[0]);
    close(toHost[1]);
    return nullptr;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toHost[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromHost[1], STDOUT_FILENO);
  const pid_t pid = winelaunch::spawn(exe, args, &actions, "Windows plug-ins render under wine", error);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its copies by now. Were fromHost[1] left open here, reads from the host would
  // never meet the end of the stream.
  close(toHost[0]);
  close(fromHost[1]);
  if (pid < 0) {
    close(toHost[1]);
    close(fromHost[0]);
    return nullptr;
  }
  return std::unique_ptr<WineHost>(new WineHost(pid, toHost[1], fromHost[0]));
}

WineHost::~WineHost() {
  closePipes();
  wait();
}

void WineHost::closePipes() {
  if (toHost_ >= 0) close(toHost_);
  if (fromHost_ >= 0) close(fromHost_);
  toHost_ = fromHost_ = -1;
}

int WineHost::wait() {
  if (!waited_) {
    // A child can be reaped only once, and its pid may then be reused.
    status_ = winelaunch::waitFor(pid_);
    waited_ = true;
  }
  return status_;
}

std::string WineHost::whyEnded() {
  closePipes();
  const int status = wait();
  if (WIFEXITED(status)) {
    // The host's crash report, on the shared standard error, named the call.
    if (WEXITSTATUS(status) == plugin_guard::kPluginCrashStatus) endAfterPluginCrash(plugin_guard::kPluginCrashStatus);
    return "it ended with exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) return "it was ended by signal " + std::to_string(WTERMSIG(status));
  return "it ended";
}

}  // namespace render
