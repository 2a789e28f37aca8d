// The render plug-in of each format; loadRenderPlugin picks one by the path.
#pragma once

#include "formats/render_plugin.h"

namespace render {

std::unique_ptr<RenderPlugin> loadVst2RenderPlugin(const std::string& path, unsigned seed, std::string& error);
std::unique_ptr<RenderPlugin> loadVst3RenderPlugin(const std::string& path, unsigned seed, std::string& error);
std::unique_ptr<RenderPlugin> loadClapRenderPlugin(const std::string& path, unsigned seed, std::string& error);
std::unique_ptr<RenderPlugin> loadLv2RenderPlugin(const std::string& path, unsigned seed, std::string& error);

}  // namespace render
