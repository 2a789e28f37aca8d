/*
 * Tells VST 3 paths from others and finds the binary inside a bundle folder. The architecture
 * folder and suffix are fixed at compile time, and both lookups build the inner path from them and
 * the bundle's own name. Filesystem errors are ignored on purpose: a path that cannot be examined
 * counts as absent.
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
#elif defined(__aarch64__)
const char kArchitecture[] = "aarch64-linux";
const char kSuffix[] = ".so";
#else
const char kArchitecture[] = "x86_64-linux";
const char kSuffix[] = ".so";
#endif

// "Foo.vst3/" names the bundle Foo.vst3.
std::filesystem::path bundleFolder(const std::string& path) {
  // A trailing slash leaves the path without a file name, and its stem would be empty; the parent
  // path drops the slash.
  std::filesystem::path bundle(path);
  return bundle.has_filename() ? bundle : bundle.parent_path();
}

// Foo.vst3 with "x86_64-linux" and ".so" gives Contents/x86_64-linux/Foo.so.
std::string binaryInside(const std::filesystem::path& bundle, const char* architecture, const char* suffix) {
  return std::string("Contents/") + architecture + "/" + bundle.stem().string() + suffix;
}

}  // namespace

bool isVst3Path(const std::string& path) {
  std::error_code ignored;
  const std::string suffix = ".vst3";
  // The size is compared first, as the subtraction would wrap for a path shorter than the suffix.
  const bool named = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
  const bool inBundle = path.find(".vst3/Contents/") != std::string::npos;
  return named || inBundle || std::filesystem::is_directory(path, ignored);
}

std::string bundleBinary(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // A path that does not exist also comes back unchanged and without a reason, so a caller learns
  // of it only on using the path.
  if (!fs::is_directory(path, ignored)) return path;
  const fs::path bundle = bundleFolder(path);
  const std::string inside = binaryInside(bundle, kArchitecture, kSuffix);
  const fs::path binary = bundle / inside;
  if (!fs::is_regular_file(binary, ignored)) {
    error = path + " has no binary for this platform: " + inside + " is missing";
    return "";
  }
  return binary.generic_string();
}

int windowsOnlyBinaryBits(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (!fs::is_directory(path, ignored)) return 0;
  const fs::path bundle = bundleFolder(path);
  // A binary for this platform settles it at 0, even with others beside it. Where both Windows
  // binaries remain, the 64-bit one is reported.
  if (fs::is_regular_file(bundle / binaryInside(bundle, kArchitecture, kSuffix), ignored)) return 0;
  if (fs::is_regular_file(bundle / binaryInside(bundle, "x86_64-win", ".vst3"), ignored)) return 64;
  if (fs::is_regular_file(bundle / binaryInside(bundle, "x86-win", ".vst3"), ignored)) return 32;
  return 0;
}

}  // namespace vst3host
