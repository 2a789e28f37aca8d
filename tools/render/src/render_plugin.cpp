#include "render_plugin.h"

#include "plugin_loaders.h"
#include "vst3host/bundle_binary.h"

namespace render {

std::unique_ptr<RenderPlugin> loadRenderPlugin(const std::string& path, unsigned seed, std::string& error) {
  return vst3host::isVst3Path(path) ? loadVst3RenderPlugin(path, seed, error)
                                    : loadVst2RenderPlugin(path, seed, error);
}

}  // namespace render
