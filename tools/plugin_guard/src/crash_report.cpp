#include "plugin_guard/crash_report.h"

#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace plugin_guard {
namespace {

// Read by the handler on the faulting thread itself: volatile, so that
// each store is made before the plug-in code it marks runs.
thread_local const char* volatile callingPlugin = nullptr;
thread_local const char* volatile callInProgress = nullptr;

const char* reportingTool = nullptr;

// The report is built without allocating or formatting: the handler may
// run with the heap or stdio in any state.
class Report {
 public:
  void add(const char* text) {
    for (; *text && used_ < sizeof text_; ++text) text_[used_++] = *text;
  }
  void addNumber(unsigned long value, unsigned base) {
    char digits[24];
    std::size_t count = 0;
    do {
      digits[count++] = "0123456789ABCDEF"[value % base];
      value /= base;
    } while (value);
    while (count && used_ < sizeof text_) text_[used_++] = digits[--count];
  }
  void start(const char* plugin, const char* call) {
    add(reportingTool);
    add(": plug-in ");
    add(plugin);
    add(" crashed in ");
    add(call);
  }
  const char* text() const { return text_; }
  std::size_t size() const { return used_; }

 private:
  char text_[1024];
  std::size_t used_ = 0;
};

#if defined(_WIN32)

LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

LONG WINAPI reportUnhandled(EXCEPTION_POINTERS* exception) {
  const char* plugin = callingPlugin;
  if (!plugin) return previousFilter ? previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
  Report report;
  report.start(plugin, callInProgress);
  report.add(" (exception 0x");
  report.addNumber(exception->ExceptionRecord->ExceptionCode, 16);
  report.add(")\n");
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), report.text(), static_cast<DWORD>(report.size()), &written, nullptr);
  // Not ExitProcess: that would run the crashed plug-in's detach code.
  TerminateProcess(GetCurrentProcess(), kPluginCrashStatus);
  return EXCEPTION_EXECUTE_HANDLER;
}

#else

struct Previous {
  int signal;
  struct sigaction action;
};
// SIGTRAP too: a trap instruction (__builtin_trap) raises it on AArch64,
// where x86's raises SIGILL.
Previous previous[] = {{SIGSEGV, {}}, {SIGBUS, {}}, {SIGILL, {}}, {SIGFPE, {}}, {SIGTRAP, {}}};

void writeAll(const char* text, std::size_t size) {
  while (size) {
    const ssize_t written = write(STDERR_FILENO, text, size);
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

void reportFault(int signal, siginfo_t* info, void*) {
  const struct sigaction* before = nullptr;
  for (const Previous& p : previous) {
    if (p.signal == signal) before = &p.action;
  }
  const bool chained =
      (before->sa_flags & SA_SIGINFO) || (before->sa_handler != SIG_DFL && before->sa_handler != SIG_IGN);
  if (const char* plugin = callingPlugin) {
    Report report;
    report.start(plugin, callInProgress);
    report.add(" (signal ");
    report.addNumber(static_cast<unsigned long>(signal), 10);
    report.add(")\n");
    writeAll(report.text(), report.size());
    if (!chained) _exit(kPluginCrashStatus);
  }
  // With the previous action back in place, returning runs the faulting
  // instruction again under it; a signal that was sent, not caused, is sent
  // again.
  sigaction(signal, before, nullptr);
  if (info->si_code <= 0) raise(signal);
}

#endif

}  // namespace

void installCrashReport(const char* tool) {
  if (reportingTool) return;
  reportingTool = tool;
#if defined(_WIN32)
  previousFilter = SetUnhandledExceptionFilter(reportUnhandled);
#else
  // A stack of its own lets the report run after a stack overflow (on this
  // thread); a sanitizer's, set up before main, is kept.
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    alignas(16) static char alternateStack[64 * 1024];
    stack_t ours{};
    ours.ss_sp = alternateStack;
    ours.ss_size = sizeof alternateStack;
    sigaltstack(&ours, nullptr);
  }
  struct sigaction action {};
  action.sa_sigaction = reportFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (Previous& p : previous) sigaction(p.signal, &action, &p.action);
#endif
}

bool crashReportInstalled() { return reportingTool != nullptr; }

PluginCall::PluginCall(const char* plugin, const char* call) : outerPlugin_(callingPlugin), outerCall_(callInProgress) {
  callInProgress = call;
  callingPlugin = plugin;
}

PluginCall::~PluginCall() {
  callingPlugin = outerPlugin_;
  callInProgress = outerCall_;
}

}  // namespace plugin_guard
