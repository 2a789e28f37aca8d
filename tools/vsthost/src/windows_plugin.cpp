/*
 * Finds the word size of a Windows plug-in, and shows such a plug-in by running a Windows host
 * program under wine. The size picks the program, which must exist as a regular file before wine
 * is tried. The child's exit code becomes the result.
 */
#include "windows_plugin.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "plugin_guard/binary_format.h"
#include "vst3host/bundle_binary.h"
#include "winelaunch/wine_command.h"
#include "winelaunch/wine_prefix.h"

int windowsPluginBits(const std::string& path) {
  // The bundle test goes first; its 0 falls through to reading path as a single DLL.
  if (const int bits = vst3host::windowsOnlyBinaryBits(path)) return bits;
  return plugin_guard::x86DllBits(path);
}

int printInfoUnderWine(const std::string& plugin, int bits, const std::string& host,
                       const std::vector<std::string>& canDos) {
  namespace fs = std::filesystem;
  std::error_code failed;
  // A host the caller names wins whatever bits says; otherwise 64 takes the 64-bit build and any
  // other value the 32-bit one.
  const std::string exe = !host.empty() ? host : bits == 64 ? KALTRO_VSTHOST_WIN64 : KALTRO_VSTHOST_WIN32;
  if (!fs::is_regular_file(exe, failed)) {
    const std::string what = fs::is_directory(plugin, failed)
                                 ? " holds a " + std::to_string(bits) + "-bit Windows binary and none for Linux"
                                 : " is a " + std::to_string(bits) + "-bit Windows plug-in";
    std::fprintf(stderr, "kaltro-vsthost: %s%s, shown under wine by %s; there is none at %s%s\n", plugin.c_str(),
                 what.c_str(), winelaunch::windowsBuildOf("kaltro-vsthost.exe", bits).c_str(), exe.c_str(),
                 host.empty() ? ": build it, or name one with --wine-host EXE" : " (--wine-host)");
    return 1;
  }

  std::vector<std::string> args = {"info", winelaunch::windowsPath(plugin)};
  for (const std::string& text : canDos) {
    args.push_back("--can-do");
    args.push_back(text);
  }
  std::string error;
  // Told before wine makes the prefix, once wine is seen to start.
  const std::string note = winelaunch::newWinePrefixNote();
  const pid_t pid = winelaunch::spawn(fs::absolute(exe, failed).string(), args, nullptr,
                                      "Windows plug-ins are shown under wine", error);
  if (pid < 0) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  // The text was fetched before the spawn, since the child may by now have written system.reg and
  // the prefix would no longer count as new.
  if (!note.empty()) std::fprintf(stderr, "kaltro-vsthost: %s\n", note.c_str());
  const int status = winelaunch::waitFor(pid);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  std::fprintf(stderr, "kaltro-vsthost: wine running %s was ended by signal %d\n", exe.c_str(), WTERMSIG(status));
  return 1;
}
