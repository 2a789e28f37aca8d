// Where a plug-in is loaded for kaltro-render: here, or, for a Windows binary
// (or any plug-in, with --wine), in kaltro-renderhost.exe under wine.
#pragma once

#include <memory>
#include <string>

#include "cli/options.h"
#include "formats/render_plugin.h"

namespace render {

// 64 or 32 for a plug-in that is loaded in the render host of that word
// size under wine, 0 for one loaded here.
int wineBits(const Options& options);

// options.plugin, loaded here or in the render host of --wine's word size,
// else of the plug-in's own if it is a Windows binary. Null, with a reason,
// if it cannot be loaded; a plug-in that crashes in the render host ends
// this process as a crash here would.
std::unique_ptr<RenderPlugin> loadPluginForRender(const Options& options, std::string& error);

}  // namespace render
