// What OUTPUT names, checked before anything is written: only a regular
// file, or a name not yet taken, is ever replaced.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace render {

struct OutputTarget {
  std::string name;  // as given, for messages
  std::string path;  // the directory entry a finished render puts in place
  bool exists;
  // An existing file's, for its replacement.
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// A symbolic link is followed to the regular file it names, whose entry is
// then replaced and the link kept. Nullopt, with a reason, for anything but
// a regular file, or a link to anything else or to nothing.
std::optional<OutputTarget> findOutputTarget(const std::string& output, std::string& error);

// Whether the target's path is still a regular file or absent: the last
// look before it is replaced, as it may have changed during the render.
bool stillReplaceable(const OutputTarget& target, std::string& error);

}  // namespace render
