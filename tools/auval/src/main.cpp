// kaltro-auval: walks an Audio Unit bundle through what the platform's
// validation tool checks before a host will load it, through the unit's
// own entry, and prints one line per phase and a summary.
#include <cstdio>
#include <exception>
#include <string>

#include "Validation.h"
#include "plugin_guard/crash_report.h"
#include "tool_cli/command_line.h"

namespace {

// The exit statuses and the phases listed here repeat what main does, so a change there has to be
// made here too.
const char kHelp[] =
    "Usage: kaltro-auval BUNDLE\n"
    "Validate the Audio Unit BUNDLE (NAME.component), built on Kaltro's AU layer,\n"
    "as a host's validation does before it loads a unit: through the unit's own\n"
    "entry, phase by phase (open, default formats, required and recommended\n"
    "properties, parameter info, channel formats, render, parameter setting and\n"
    "state), one PASS or FAIL line each, then a summary.\n"
    "\n"
    "It loads the Linux shared library a bundle holds as its executable, as\n"
    "Kaltro's KaltroAU.component does, and refuses one for another platform or\n"
    "one lying outside the bundle, naming the file.\n"
    "\n"
    "Exit status:\n"
    "  0  every phase passed\n"
    "  1  a phase failed\n"
    "  2  the command line is wrong, or BUNDLE cannot be loaded\n"
    "  3  the unit crashed; the message names the call it crashed in\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Examples:\n"
    "  $ kaltro-auval build/native/KaltroAU.component\n";

}  // namespace

// Status 3 is not returned by main itself; this stops the build if the crash handler's status and
// the help text part ways.
static_assert(plugin_guard::kPluginCrashStatus == 3, "the help text names the status");

// Loads the bundle, runs the phases on its first component and turns the outcome into the exit
// status. The outer try covers loading, the inner one a single phase.
int main(int argc, char** argv) {
  // Comes before the bundle is loaded and any instance is made, because instance records mark
  // their calls for crash reports only once this is installed.
  plugin_guard::installCrashReport("kaltro-auval");
  int exitStatus = 0;
  const std::optional<std::string> operand = tool_cli::singleOperand(argc, argv, "kaltro-auval", "BUNDLE", kHelp, exitStatus);
  // No operand means there is nothing to validate, and the status filled in by the parser is the
  // answer.
  if (!operand) return exitStatus;
  const std::string& path = *operand;
  try {
    const auhost::ComponentBundle bundle(path);
    // With an empty list, at(0) throws, which ends in status 2 instead of reading past the end.
    const auto& component = bundle.Components().at(0);
    std::printf("Validating %s %s %s \"%s\" in %s\n", auval::FourChars(component.description.componentType).c_str(),
                auval::FourChars(component.description.componentSubType).c_str(),
                auval::FourChars(component.description.componentManufacturer).c_str(), component.name.c_str(),
                path.c_str());

    const auval::Phase phases[] = {
        {"open", auval::OpenPhase},
        {"default formats", auval::DefaultFormatsPhase},
        {"required properties", auval::RequiredPropertiesPhase},
        {"recommended properties", auval::RecommendedPropertiesPhase},
        {"parameter info", auval::ParameterInfoPhase},
        {"channel formats", auval::FormatsPhase},
        {"render", auval::RenderPhase},
        {"parameter setting", auval::ParameterSettingPhase},
        {"state", auval::StatePhase},
    };
    // The context holds a reference to the component, so the bundle has to stay open until the
    // last phase is done.
    const auval::Context context{component};
    int failed = 0;
    for (const auval::Phase& phase : phases) {
      try {
        // The phase runs while the arguments are evaluated, so one that throws never gets a PASS
        // line.
        std::printf("PASS  %s: %s\n", phase.name, phase.run(context).c_str());
      } catch (const std::exception& e) {
        // Catching std::exception counts a failed open, a plain runtime_error, as well as a
        // PhaseFailure. The loop goes on, so one failure does not hide the results of later
        // phases.
        ++failed;
        std::printf("FAIL  %s: %s\n", phase.name, e.what());
      }
    }
    // Taken from the array, so an added phase is counted: with nine phases and two failures the
    // summary says 7 of 9 and the status is 1.
    const int total = static_cast<int>(sizeof phases / sizeof phases[0]);
    std::printf("%d of %d phases passed: AU VALIDATION %s\n", total - failed, total,
                failed == 0 ? "SUCCEEDED" : "FAILED");
    return failed == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kaltro-auval: cannot validate %s: %s\n", path.c_str(), e.what());
    return 2;
  }
}
