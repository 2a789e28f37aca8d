/*
 * Builds the command line and environment of a program run by wine, starts it without a shell, and
 * collects its wait status. A pid that spawn returns is meant for waitFor, which reaps the child.
 */
#include "winelaunch/wine_command.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace winelaunch {

std::string windowsPath(const std::string& path) {
  std::error_code ignored;
  // From /home, a/../b.dll becomes Z:/home/b.dll; the dots are resolved as text, without following
  // links.
  return "Z:" + std::filesystem::absolute(path, ignored).lexically_normal().string();
}

pid_t spawn(const std::string& exe, const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions,
            const std::string& purpose, std::string& error) {
  std::vector<std::string> words = {"wine", exe};
  words.insert(words.end(), args.begin(), args.end());
  // argv points into the strings of words, so words must be complete by now: growing it later
  // could move them.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string quiet = "WINEDEBUG=-all";
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  // Even an empty WINEDEBUG counts as set and is left alone.
  if (!std::getenv("WINEDEBUG")) env.push_back(quiet.data());
  env.push_back(nullptr);

  pid_t pid = 0;
  // The error number is the return value here, not errno.
  const int failed = posix_spawnp(&pid, "wine", actions, nullptr, argv.data(), env.data());
  if (failed) {
    error = failed == ENOENT ? "wine is not installed (or not on PATH): " + purpose +
                                   " (Debian: apt-get install wine wine64 wine32:i386)"
                             : std::string("cannot run wine: ") + std::strerror(failed);
    return -1;
  }
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  // A caught signal can interrupt the wait before the child ends, so it is taken up again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string windowsBuildOf(const std::string& program, int bits) {
  const std::string preset = "win" + std::to_string(bits);
  return "the " + preset + " build's " + program + " (cmake --preset " + preset + " && cmake --build --preset " +
         preset + ")";
}

}  // namespace winelaunch
