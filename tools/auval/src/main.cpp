// kaltro-auval: walks an Audio Unit bundle through what the platform's
// validation tool checks before a host will load it, through the unit's
// own entry, and prints one line per phase and a summary.
//
// Usage: kaltro-auval PATH/TO/Unit.component
// Exit status: 0 when every phase passes, 1 when one fails, 2 when the
// bundle cannot be loaded, 3 when the unit crashes (the message names the
// call it crashed in).
#include <cstdio>
#include <exception>

#include "Validation.h"
#include "plugin_guard/crash_report.h"

static_assert(plugin_guard::kPluginCrashStatus == 3, "the exit statuses above name it");

int main(int argc, char** argv) {
  plugin_guard::installCrashReport("kaltro-auval");
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH/TO/Unit.component\n", argv[0]);
    return 2;
  }
  try {
    const auhost::ComponentBundle bundle(argv[1]);
    const auto& component = bundle.Components().at(0);
    std::printf("Validating %s %s %s \"%s\" in %s\n", auval::FourChars(component.description.componentType).c_str(),
                auval::FourChars(component.description.componentSubType).c_str(),
                auval::FourChars(component.description.componentManufacturer).c_str(), component.name.c_str(),
                argv[1]);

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
    const auval::Context context{component};
    int failed = 0;
    for (const auval::Phase& phase : phases) {
      try {
        std::printf("PASS  %s: %s\n", phase.name, phase.run(context).c_str());
      } catch (const std::exception& e) {
        ++failed;
        std::printf("FAIL  %s: %s\n", phase.name, e.what());
      }
    }
    const int total = static_cast<int>(sizeof phases / sizeof phases[0]);
    std::printf("%d of %d phases passed: AU VALIDATION %s\n", total - failed, total,
                failed == 0 ? "SUCCEEDED" : "FAILED");
    return failed == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot validate %s: %s\n", argv[1], e.what());
    return 2;
  }
}
