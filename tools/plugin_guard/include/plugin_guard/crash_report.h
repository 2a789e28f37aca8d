// A report instead of a bare crash when a plug-in faults in its host. The
// host marks each call into plug-in code with a PluginCall; a fault while
// one is in progress on the faulting thread is reported as
//   TOOL: plug-in FILE crashed in CALL (signal 11)
// on standard error, and the process ends with kPluginCrashStatus. Faults
// outside plug-in calls go on to the handler there was before: the default
// one, or a sanitizer's, which also gets a plug-in's fault after the report
// so that its own report follows.
#pragma once

namespace plugin_guard {

// The exit status after a plug-in crashed (the report's only exit).
constexpr int kPluginCrashStatus = 3;

// Once, from main, before any plug-in is loaded. tool is the report's
// first word and must outlive the process (a string literal).
void installCrashReport(const char* tool);
bool crashReportInstalled();

// A call into plug-in code, from construction to destruction. plugin (the
// plug-in file) and call (what was called) must outlive it.
class PluginCall {
 public:
  PluginCall(const char* plugin, const char* call);
  ~PluginCall();
  PluginCall(const PluginCall&) = delete;
  PluginCall& operator=(const PluginCall&) = delete;

 private:
  const char* outerPlugin_;  // a plug-in may call the host, which calls into a plug-in again
  const char* outerCall_;
};

}  // namespace plugin_guard
