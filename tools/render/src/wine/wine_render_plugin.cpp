/*
 * Decides whether a plug-in is loaded in this process or in a render host under wine, and gives
 * the caller a RenderPlugin either way. For wine it finds the host program, starts it with the
 * plug-in and the seed, and hands the running host to RemoteRenderPlugin. Each step that fails
 * returns null, and the steps after it are skipped.
 */
#include "wine/wine_render_plugin.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "plugin_guard/binary_format.h"
#include "wine/remote_render_plugin.h"
#include "wine/wine_host.h"
#include "winelaunch/wine_prefix.h"
#include "winelaunch/wine_command.h"

namespace render {
namespace {

static_assert(kMaxBlockSize <= static_cast<int>(protocol::kMaxBlockFrames), "every block a render may ask for");

std::string defaultHost(int bits) { return bits == 64 ? KALTRO_RENDER_HOST_WIN64 : KALTRO_RENDER_HOST_WIN32; }

}  // namespace

// A word size set in the options wins, and the plug-in file is then not examined.
int wineBits(const Options& options) {
  return options.wineBits ? *options.wineBits : plugin_guard::x86DllBits(options.plugin);
}

std::unique_ptr<RenderPlugin> loadPluginForRender(const Options& options, std::string& error) {
  const int bits = wineBits(options);
  if (bits == 0) return loadRenderPlugin(options.plugin, options.seed, error);

  namespace fs = std::filesystem;
  // With an error code the filesystem calls do not throw; a path that cannot be examined counts as
  // no regular file.
  std::error_code failed;
  const std::string host = options.wineHost.empty() ? defaultHost(bits) : options.wineHost;
  if (!fs::is_regular_file(host, failed)) {
    error = "no render host at " + host + ": " + std::to_string(bits) + "-bit Windows plug-ins render in " +
            winelaunch::windowsBuildOf("kaltro-renderhost.exe", bits) + ", or the one --wine-host names";
    return nullptr;
  }
  // Told before wine makes the prefix, once wine is seen to start.
  const std::string note = winelaunch::newWinePrefixNote();
  // These two arguments are the PLUGIN and SEED the host's main expects, the seed in plain decimal
  // digits.
  auto wine = WineHost::spawn(fs::absolute(host, failed).string(),
                              {winelaunch::windowsPath(options.plugin), std::to_string(options.seed)}, error);
  if (!wine) return nullptr;
  if (!note.empty() && !options.quiet) std::fprintf(stderr, "kaltro-render: %s\n", note.c_str());
  return RemoteRenderPlugin::connect(std::move(wine), error);
}

}  // namespace render
