// The output is written to a new file beside OUTPUT and renamed over it only
// once the whole render has succeeded, so that a failed or interrupted render
// leaves what OUTPUT named as it was, and a reader never sees half a file.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "cli/output_target.h"

namespace render {

class StagedOutput {
 public:
  // A new file in the target's directory, created exclusively, with an
  // existing target's permissions (and owner, where allowed) or else those of
  // any new file. Null, with a reason, if it cannot be made.
  static std::unique_ptr<StagedOutput> create(const OutputTarget& target, std::string& error);
  ~StagedOutput();  // removes the new file unless it was put in place

  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  int descriptor() const { return fd_; }

  // Flushes the file to disk, closes it and renames it over the target.
  // False, with a reason, if any step fails; the new file is then removed.
  bool commit(std::string& error);

 private:
  StagedOutput(const OutputTarget& target, std::string path, int fd)
      : target_(target), path_(std::move(path)), fd_(fd) {}

  // Closes and removes the new file, if there still is one.
  void discard();
  bool finishFile(std::string& error);

  OutputTarget target_;
  std::string path_;  // empty once removed or in place
  int fd_;
};

}  // namespace render
