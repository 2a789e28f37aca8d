/*
 * Tells whether a path names a VST 3 plug-in, and turns a bundle directory into the path of the
 * binary for the platform this host is built for.
 */
#include "vst3host/bundle_binary.h"

#include <filesystem>
#include <system_error>

namespace vst3host {
namespace {

#if defined(_WIN32) && (defined(__x86_64__) || defined(_M_X64))
const char kArchitecture[] = "x86_64-win";
const char kSuffix[] = ".vst3";
#elif defined(_WIN32)
const char kArchitecture[] = "x86-win";
const char kSuffix[] = ".vst3";
#else
const char kArchitecture[] = "x86_64-linux";
const char kSuffix[] = ".so";
#endif

}  // namespace

bool isVst3Path(const std::string& path) {
  std::error_code ignored;
  const std::string suffix = ".vst3";
  // The length test comes first, since path.size() - suffix.size() would wrap around on a shorter
  // path.
  const bool named = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
  const bool inBundle = path.find(".vst3/Contents/") != std::string::npos;
  return named || inBundle || std::filesystem::is_directory(path, ignored);
}

std::string bundleBinary(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (!fs::is_directory(path, ignored)) return path;
  fs::path bundle(path);
  // Without this step the stem would be empty: "Foo.vst3/" has to become "Foo.vst3" to give
  // Contents/x86_64-linux/Foo.so.
  if (!bundle.has_filename()) bundle = bundle.parent_path();  // "Foo.vst3/"
  const std::string inside =
      std::string("Contents/") + kArchitecture + "/" + bundle.stem().string() + kSuffix;
  const fs::path binary = bundle / inside;
  if (!fs::is_regular_file(binary, ignored)) {
    error = path + " has no binary for this platform: " + inside + " is missing";
    return "";
  }
  return binary.generic_string();
}

}  // namespace vst3host
