// The render plug-in of each format; loadRenderPlugin picks one by the path.
#pragma once

#include "formats/render_plugin.h"

namespace render {

// A display text and its units ("0.5" and "dB": "0.5 dB"), each without the
// spaces plug-ins pad them with; the text alone where units are empty.
std::string textWithUnits(const std::string& text, const std::string& units);

std::unique_ptr<RenderPlugin> loadVst2RenderPlugin(const std::string& path, unsigned seed, std::string& error);
std::unique_ptr<RenderPlugin> loadVst3RenderPlugin(const std::string& path, unsigned seed, std::string& error);
std::unique_ptr<RenderPlugin> loadClapRenderPlugin(const std::string& path, unsigned seed, std::string& error);
std::unique_ptr<RenderPlugin> loadLv2RenderPlugin(const std::string& path, unsigned seed, std::string& error);

}  // namespace render
