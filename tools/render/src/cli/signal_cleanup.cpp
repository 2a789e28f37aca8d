#include "cli/signal_cleanup.h"

#include <unistd.h>

#include <atomic>

namespace render {
namespace {

std::atomic<const char*> fileToRemove{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read in a signal handler");

struct Handled {
  int signal;
  bool fault;  // raised by the instruction that caused it
  struct sigaction previous;
};

Handled handled[] = {
    {SIGHUP, false, {}},  {SIGINT, false, {}},  {SIGQUIT, false, {}}, {SIGTERM, false, {}}, {SIGPIPE, false, {}},
    {SIGABRT, false, {}}, {SIGSEGV, true, {}},  {SIGBUS, true, {}},   {SIGFPE, true, {}},   {SIGILL, true, {}},
    {SIGTRAP, true, {}},  // a trap instruction on AArch64, where x86's is SIGILL
};

// Async-signal-safe calls only.
void onSignal(int signal, siginfo_t* info, void*) {
  if (const char* path = fileToRemove.load()) unlink(path);
  for (Handled& h : handled) {
    if (h.signal != signal) continue;
    sigaction(signal, &h.previous, nullptr);
    // A fault recurs when the handler returns, and goes to the previous
    // handler with its own details; anything else is sent again.
    if (!h.fault || info->si_code <= 0) raise(signal);
  }
}

sigset_t outsideSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const Handled& h : handled) {
    if (!h.fault) sigaddset(&set, h.signal);
  }
  return set;
}

}  // namespace

void installSignalCleanup() {
  struct sigaction action {};
  action.sa_sigaction = onSignal;
  action.sa_flags = SA_SIGINFO;
  sigfillset(&action.sa_mask);
  for (Handled& h : handled) {
    sigaction(h.signal, nullptr, &h.previous);
    if (h.previous.sa_handler != SIG_IGN) sigaction(h.signal, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

HeldSignals::HeldSignals() {
  const sigset_t set = outsideSignals();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

HeldSignals::~HeldSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void setFileToRemoveOnSignal(const char* path) { fileToRemove.store(path); }

void endAfterPluginCrash(int status) {
  HeldSignals held;
  if (const char* path = fileToRemove.load()) unlink(path);
  _exit(status);
}

}  // namespace render
