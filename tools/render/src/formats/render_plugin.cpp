/*
 * Sends a plug-in path to the loader for its format and passes that loader's plug-in or null, and
 * its error, back unchanged.
 */
#include "formats/render_plugin.h"

#include "formats/plugin_loaders.h"
#include "vsthost/plugin_format.h"

namespace render {
namespace {

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // Both positions are inclusive, hence the + 1: in " -3.0 " they are 1 and 4, which takes 4
  // characters.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string textWithUnits(const std::string& text, const std::string& units) {
  const std::string value = trimmed(text), unit = trimmed(units);
  return unit.empty() ? value : value + " " + unit;
}

std::unique_ptr<RenderPlugin> loadRenderPlugin(const std::string& path, unsigned seed, std::string& error) {
  switch (vsthost::formatOfPath(path)) {
    case vsthost::PluginFormat::Vst2:
      return loadVst2RenderPlugin(path, seed, error);
    case vsthost::PluginFormat::Vst3:
      return loadVst3RenderPlugin(path, seed, error);
    case vsthost::PluginFormat::Clap:
      return loadClapRenderPlugin(path, seed, error);
    case vsthost::PluginFormat::Lv2:
#if KALTRO_RENDER_LV2
      return loadLv2RenderPlugin(path, seed, error);
#else
      break;
#endif
  }
  // The VST and CLAP cases return above, so it is an LV2 path that gets here, in a build without
  // KALTRO_RENDER_LV2.
  error = path + ": LV2 bundles are rendered by the Linux build only";
  return nullptr;
}

}  // namespace render
