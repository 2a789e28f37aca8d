/*
 * Finds the binary a bundle names and confirms its place in two steps: the name must be a plain
 * file name, and the resolved path must lie under the resolved bundle folder.
 */
#include "BundleExecutable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace auhost {
namespace {

// Throws what realpath says when the path does not resolve.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) {
    throw std::runtime_error("cannot load " + path + ": " + std::strerror(errno));
  }
  return resolved;
}

}  // namespace

std::string BundleExecutable(const std::string& bundlePath, const std::string& infoPath, const std::string& name) {
  const std::string folder = bundlePath + "/Contents/MacOS";
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
    throw std::runtime_error(infoPath + ": CFBundleExecutable \"" + name + "\" is not a file name in " + folder);
  }
  const std::string binary = RealPath(folder + "/" + name);
  const std::string inside = RealPath(bundlePath) + "/";
  // Both paths are resolved first, so symbolic links count by their target. The closing slash
  // matters: without it, /a/X.component2/f would pass as inside /a/X.component.
  if (binary.compare(0, inside.size(), inside) != 0) {
    throw std::runtime_error(folder + "/" + name + " resolves to " + binary + ", outside the bundle");
  }
  return binary;
}

}  // namespace auhost
