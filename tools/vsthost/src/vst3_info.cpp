/*
 * Prints a report on a VST 3 bundle in two stages: first what the factory tells about itself and
 * its classes, then what a created plug-in tells of its buses, parameters and state. Loading the
 * module has to come first, since the plug-in is created from it. Results go to standard output
 * and failures of either stage to standard error.
 */
#include "vst3_info.h"

#include <cstdio>

#include "flag_names.h"
#include "vst3host/vst3_plugin.h"

namespace {

// Pairs each flag bit with the word that flagNames is given for it in the parameter lines.
const Flag kParameterFlags[] = {
    {V3_PARAM_CAN_AUTOMATE, "canAutomate"}, {V3_PARAM_READ_ONLY, "readOnly"},
    {V3_PARAM_WRAP_AROUND, "wrapAround"},   {V3_PARAM_IS_LIST, "isList"},
    {V3_PARAM_IS_HIDDEN, "isHidden"},       {V3_PARAM_PROGRAM_CHANGE, "programChange"},
    {V3_PARAM_IS_BYPASS, "isBypass"},
};

void printBuses(vst3host::Vst3Plugin& plugin, int32_t direction, const char* label) {
  const auto buses = plugin.audioBuses(direction);
  std::printf("%-16s %zu\n", label, buses.size());
  for (size_t i = 0; i < buses.size(); ++i) {
    const vst3host::BusInfo& b = buses[i];
    // A type other than V3_MAIN is shown as aux.
    std::printf("  bus %-10zu %s, %d channel(s), %s%s\n", i, b.name.c_str(), b.channels,
                b.type == V3_MAIN ? "main" : "aux", (b.flags & V3_DEFAULT_ACTIVE) ? ", active by default" : "");
  }
}

}  // namespace

int printVst3Info(const std::string& path) {
  std::string error;
  auto module = vst3host::Vst3Module::load(path, error);
  if (!module) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  const vst3host::FactoryInfo factory = module->factoryInfo();
  std::printf("plug-in          %s (binary %s)\n", path.c_str(), module->binary().c_str());
  std::printf("factory vendor   %s\n", factory.vendor.c_str());
  std::printf("factory url      %s\n", factory.url.c_str());
  std::printf("factory email    %s\n", factory.email.c_str());
  std::printf("factory flags    0x%X\n", static_cast<unsigned>(factory.flags));
  for (const vst3host::ClassInfo& c : module->classes()) {
    std::printf("class            %s\n", c.name.c_str());
    std::printf("  category       %s\n", c.category.c_str());
    std::printf("  class id       %s\n", vst3host::classIdText(c.id).c_str());
    // Classes without details get only their name, category and id, so that unset fields are not
    // printed as if the plug-in had given them.
    if (c.hasDetails) {
      std::printf("  subcategories  %s\n", c.subCategories.c_str());
      std::printf("  vendor         %s\n", c.vendor.c_str());
      std::printf("  version        %s\n", c.version.c_str());
      std::printf("  sdk version    %s\n", c.sdkVersion.c_str());
      std::printf("  class flags    0x%X\n", c.flags);
    }
  }
  // Declared after module and so destroyed before it. The factory part is already printed by now,
  // so a failure here leaves a partial report on standard output along with the return value 1.
  auto plugin = vst3host::Vst3Plugin::create(*module, error);
  if (!plugin) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  std::printf("audio module     %s (controller: %s)\n", plugin->audioClass().name.c_str(),
              plugin->hasSeparateController() ? "a class of its own" : "the component itself");
  printBuses(*plugin, V3_INPUT, "audio inputs");
  printBuses(*plugin, V3_OUTPUT, "audio outputs");
  std::printf("64-bit samples   %s\n", plugin->canProcess(V3_SAMPLE_64) ? "yes" : "no");
  const auto parameters = plugin->parameters();
  std::printf("parameters       %zu\n", parameters.size());
  for (const vst3host::ParameterInfo& p : parameters) {
    // The default appears twice: as the plug-in's own text for it, then as the plain number the
    // plug-in gave.
    std::printf("parameter %-6u %-10s %-10s %-8s default %g, steps %d, %s\n", p.id, p.title.c_str(),
                plugin->valueText(p.id, p.defaultValue).c_str(), p.units.c_str(), p.defaultValue, p.stepCount,
                flagNames(static_cast<uint32_t>(p.flags), kParameterFlags).c_str());
  }
  // A state that cannot be read is reported as a line of its own and does not make the command
  // fail.
  const auto state = plugin->state();
  if (state) {
    std::printf("state size       %zu bytes\n", state->size());
  } else {
    std::printf("state size       (get_state failed)\n");
  }
  return 0;
}
