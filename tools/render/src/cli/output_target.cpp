/*
 * Decides from the file system whether an output name can be replaced by a finished file.
 * findOutputTarget runs first and records the path to replace with the old file's mode and owner;
 * stillReplaceable takes that record and repeats the type check on the path. Neither changes
 * anything on disk.
 */
#include "cli/output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace render {
namespace {

// The symbolic link case serves stillReplaceable; findOutputTarget resolves links before it asks.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "something other than a file";
}

std::string refusal(const std::string& name, const std::string& what) {
  return "will not write " + name + ": it is " + what + ", and only a regular file is replaced";
}

}  // namespace

std::optional<OutputTarget> findOutputTarget(const std::string& output, std::string& error) {
  OutputTarget target{output, output, false, 0, 0, 0};
  struct stat status;
  // lstat sees the link itself; stat would report a dangling link as ENOENT, and it would pass for
  // a new name.
  if (lstat(output.c_str(), &status) != 0) {
    if (errno == ENOENT) return target;
    error = "cannot write " + output + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (S_ISLNK(status.st_mode)) {
    char resolved[PATH_MAX];
    if (!realpath(output.c_str(), resolved)) {
      error = "will not write " + output + ": it is a symbolic link to nothing (" + std::strerror(errno) + ")";
      return std::nullopt;
    }
    target.path = resolved;
    if (stat(resolved, &status) != 0) {
      error = "cannot write " + output + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
      error = refusal(output, std::string("a symbolic link to ") + kindOf(status.st_mode));
      return std::nullopt;
    }
  }
  if (!S_ISREG(status.st_mode)) {
    error = refusal(output, kindOf(status.st_mode));
    return std::nullopt;
  }
  target.exists = true;
  // Drops the file type bits and keeps the permissions with setuid, setgid and sticky: 0100644
  // becomes 0644.
  target.mode = status.st_mode & 07777;
  target.owner = status.st_uid;
  target.group = status.st_gid;
  return target;
}

bool stillReplaceable(const OutputTarget& target, std::string& error) {
  struct stat status;
  // The path was resolved earlier, so a link found here has appeared since and is refused.
  if (lstat(target.path.c_str(), &status) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot write " + target.name + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISREG(status.st_mode)) return true;
  error = refusal(target.name, kindOf(status.st_mode));
  return false;
}

}  // namespace render
