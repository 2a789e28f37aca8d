/*
 * Works out from the environment which prefix wine will use, and words a notice when system.reg is
 * not there yet.
 */
#include "winelaunch/wine_prefix.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace winelaunch {

std::string winePrefix() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix && *prefix) return prefix;
  const char* home = std::getenv("HOME");
  if (home && *home) return (std::filesystem::path(home) / ".wine").string();
  return "";
}

bool winePrefixIsNew(const std::string& prefix) {
  std::error_code failed;
  // An error while looking also makes exists give false, so such a prefix counts as new.
  return !std::filesystem::exists(std::filesystem::path(prefix) / "system.reg", failed);
}

std::string newWinePrefixNote() {
  const std::string prefix = winePrefix();
  if (prefix.empty() || !winePrefixIsNew(prefix)) return "";
  return "preparing a wine prefix in " + prefix +
         " (wine's first run there sets up Windows in it, which takes a minute; WINEPREFIX picks another)";
}

}  // namespace winelaunch
