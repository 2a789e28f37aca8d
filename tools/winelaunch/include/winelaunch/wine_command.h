// Starting a Windows program of ours under wine: wine from PATH, in the
// prefix WINEPREFIX names (wine's own default when it is unset), with wine's
// debug messages off unless WINEDEBUG asks for them, since they would bury
// the program's own.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace winelaunch {

// The path by which a program under wine opens path: wine's drive Z: is the
// root of this file system.
std::string windowsPath(const std::string& path);

// Runs `wine exe args...`, the child's descriptors set up by actions (all
// inherited when null). The child's pid, or -1 with a reason in error; when
// wine is missing, the reason says what to install, after `purpose`, which
// tells what wine is needed for ("Windows plug-ins render under wine").
pid_t spawn(const std::string& exe, const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions,
            const std::string& purpose, std::string& error);

// The child's wait status, once it has ended.
int waitFor(pid_t pid);

// "the win64 build's NAME (cmake --preset win64 && cmake --build --preset
// win64)": where the Windows program of that word size comes from.
std::string windowsBuildOf(const std::string& program, int bits);

}  // namespace winelaunch
