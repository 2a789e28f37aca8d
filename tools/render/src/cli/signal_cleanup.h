// Removes the half-written output when a signal ends the process: Ctrl-C, a
// kill, a closed terminal, or a plug-in that crashes mid-render. The signal
// then does what it would have done, so the exit status still tells it.
#pragma once

#include <signal.h>

namespace render {

// Installs the handlers, leaving alone any signal the caller ignores (as a
// shell does for a background job's Ctrl-C), and ignores SIGXFSZ so that a
// file size limit fails the write with EFBIG, which is reported, instead of
// killing the process. Once, before any file is made.
void installSignalCleanup();

// Holds back the signals that arrive from outside while a file is made,
// renamed or forgotten, so that the handler never sees the record of it out
// of step with the file system.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();

  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

// Ends the process as a plug-in crashing in it would have, for one that
// crashed in another process on its behalf (the render host under wine):
// the file a signal removes is removed, then the process exits with status.
[[noreturn]] void endAfterPluginCrash(int status);

// The file a signal removes, or null for none. path must outlive the
// record; set it only under HeldSignals.
void setFileToRemoveOnSignal(const char* path);

}  // namespace render
