// Where a bundle's binary is: the file its Info.plist names, which must
// lie inside the bundle, so that a bundle cannot make its host load
// another library of the system.
#pragma once

#include <string>

namespace auhost {

// The real path of the file named by CFBundleExecutable (name) in
// bundlePath/Contents/MacOS. Throws std::runtime_error, naming infoPath,
// if name is not a plain file name or the file resolves outside the
// bundle, and if it does not exist.
std::string BundleExecutable(const std::string& bundlePath, const std::string& infoPath, const std::string& name);

}  // namespace auhost
