#include "cli/staged_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "cli/signal_cleanup.h"

namespace render {
namespace {

// Hidden, named after the output, and short enough for any file system.
std::string stagedName(const std::filesystem::path& target, std::mt19937_64& random) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = "." + target.filename().string().substr(0, 200) + ".kaltro-render-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return (target.parent_path() / name).string();
}

std::string directoryOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path().string() : ".";
}

// Keeps what is on disk once the rename is, if the directory allows it.
void syncDirectory(const std::filesystem::path& target) {
  const int fd = open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::unique_ptr<StagedOutput> StagedOutput::create(const OutputTarget& target, std::string& error) {
  const std::filesystem::path where(target.path);
  std::mt19937_64 random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = stagedName(where, random);
    HeldSignals held;
    // 0666 less the umask, as for any new file.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = "cannot write " + target.name + ": cannot make a file in " + directoryOf(where) + ": " +
              std::strerror(errno);
      return nullptr;
    }
    std::unique_ptr<StagedOutput> staged(new StagedOutput(target, std::move(path), fd));
    setFileToRemoveOnSignal(staged->path_.c_str());
    if (target.exists) {
      // Without the privilege to keep the owner, the file stays the
      // renderer's, and then without set-id bits.
      const bool ownerKept = fchown(fd, target.owner, target.group) == 0;
      fchmod(fd, ownerKept ? target.mode : target.mode & 0777);
    }
    return staged;
  }
  error = "cannot write " + target.name + ": no free name for a new file beside it";
  return nullptr;
}

StagedOutput::~StagedOutput() { discard(); }

void StagedOutput::discard() {
  if (path_.empty()) return;
  HeldSignals held;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  unlink(path_.c_str());
  setFileToRemoveOnSignal(nullptr);
  path_.clear();
}

bool StagedOutput::finishFile(std::string& error) {
  // A full disk or a failing device may only show here.
  const bool synced = fsync(fd_) == 0;
  const int syncError = errno;
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  if (synced && closed) return true;
  error = "cannot write " + target_.name + ": " + std::strerror(synced ? errno : syncError);
  return false;
}

bool StagedOutput::commit(std::string& error) {
  if (!finishFile(error) || !stillReplaceable(target_, error)) {
    discard();
    return false;
  }
  HeldSignals held;
  if (rename(path_.c_str(), target_.path.c_str()) != 0) {
    error = "cannot put the render in place as " + target_.name + ": " + std::strerror(errno);
    discard();
    return false;
  }
  setFileToRemoveOnSignal(nullptr);
  path_.clear();  // in place: nothing left to remove
  syncDirectory(target_.path);
  return true;
}

}  // namespace render
