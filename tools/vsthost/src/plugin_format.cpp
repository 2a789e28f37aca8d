#include "vsthost/plugin_format.h"

#include <filesystem>
#include <system_error>

#include "vst3host/bundle_binary.h"

namespace vsthost {
namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

PluginFormat formatOfPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (endsWith(folder, ".lv2") || fs::is_regular_file(fs::path(path) / "manifest.ttl", ignored)) {
      return PluginFormat::Lv2;
    }
  } else if (endsWith(path, ".clap")) {
    return PluginFormat::Clap;
  }
  return vst3host::isVst3Path(path) ? PluginFormat::Vst3 : PluginFormat::Vst2;
}

}  // namespace vsthost
