/*
 * Chooses a loader by the format read from the path and hands it the path, seed and error
 * unchanged. A format that leaves the switch without a loader gives null, with the reason in
 * error.
 */
#include "render_plugin.h"

#include "plugin_loaders.h"
#include "vsthost/plugin_format.h"

namespace render {

std::unique_ptr<RenderPlugin> loadRenderPlugin(const std::string& path, unsigned seed, std::string& error) {
  switch (vsthost::formatOfPath(path)) {
    case vsthost::PluginFormat::Vst2:
      return loadVst2RenderPlugin(path, seed, error);
    case vsthost::PluginFormat::Vst3:
      return loadVst3RenderPlugin(path, seed, error);
    case vsthost::PluginFormat::Clap:
      return loadClapRenderPlugin(path, seed, error);
    case vsthost::PluginFormat::Lv2:
      break;
  }
  error = path + ": this build cannot load CLAP or LV2 plug-ins yet";
  return nullptr;
}

}  // namespace render
