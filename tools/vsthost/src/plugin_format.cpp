/*
 * Picks a plug-in's format from its path and what lies on disk there, without loading it. Folders
 * are tested for LV2 and everything else for CLAP, then both fall through to the VST 3 test, with
 * VST 2 as the answer when nothing matched.
 */
#include "vsthost/plugin_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "vst3host/bundle_binary.h"

namespace vsthost {
namespace {

// In any case, as Windows names files.
bool endsWith(const std::string& text, const std::string& suffix) {
  // Without this the unsigned subtraction below would wrap and substr would throw.
  if (text.size() < suffix.size()) return false;
  const std::string end = text.substr(text.size() - suffix.size());
  // Only the text is lowered, so the suffix must be given in lower case.
  return std::equal(end.begin(), end.end(), suffix.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

PluginFormat formatOfPath(const std::string& path) {
  namespace fs = std::filesystem;
  // With an error code the queries return false on failure instead of throwing.
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) {
    // "Foo.lv2//" is tested as "Foo.lv2"; a lone "/" is kept.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (endsWith(folder, ".lv2") || fs::is_regular_file(fs::path(path) / "manifest.ttl", ignored)) {
      return PluginFormat::Lv2;
    }
  } else if (endsWith(path, ".clap")) {
    return PluginFormat::Clap;
  }
  return vst3host::isVst3Path(path) || endsWith(path, ".vst3") ? PluginFormat::Vst3 : PluginFormat::Vst2;
}

}  // namespace vsthost
