/*
 * Loads a CLAP module and prints what a host learns from it. The entry version and all descriptors
 * come from the module alone, so they are printed even if making a plug-in then fails. The plug-in
 * made after that supplies the ports, latency, parameters and state size. Failure to load or
 * create ends with 1, whereas an absent latency or state extension is only reported in the text.
 */
#include "clap_info.h"

#include <cstdio>

#include "claphost/clap_plugin.h"
#include "flag_names.h"

namespace {

// The order here is the order of the printed names. A bit missing from the table is still shown,
// in hex, by flagNames.
const Flag kPortFlags[] = {
    {CLAP_AUDIO_PORT_IS_MAIN, "main"},
    {CLAP_AUDIO_PORT_SUPPORTS_64BITS, "64-bit"},
    {CLAP_AUDIO_PORT_PREFERS_64BITS, "prefers-64-bit"},
    {CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE, "common-sample-size"},
};

const Flag kParamFlags[] = {
    {CLAP_PARAM_IS_STEPPED, "stepped"},
    {CLAP_PARAM_IS_PERIODIC, "periodic"},
    {CLAP_PARAM_IS_HIDDEN, "hidden"},
    {CLAP_PARAM_IS_READONLY, "readonly"},
    {CLAP_PARAM_IS_BYPASS, "bypass"},
    {CLAP_PARAM_IS_AUTOMATABLE, "automatable"},
    {CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID, "automatable-per-note-id"},
    {CLAP_PARAM_IS_AUTOMATABLE_PER_KEY, "automatable-per-key"},
    {CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL, "automatable-per-channel"},
    {CLAP_PARAM_IS_AUTOMATABLE_PER_PORT, "automatable-per-port"},
    {CLAP_PARAM_IS_MODULATABLE, "modulatable"},
    {CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID, "modulatable-per-note-id"},
    {CLAP_PARAM_IS_MODULATABLE_PER_KEY, "modulatable-per-key"},
    {CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL, "modulatable-per-channel"},
    {CLAP_PARAM_IS_MODULATABLE_PER_PORT, "modulatable-per-port"},
    {CLAP_PARAM_REQUIRES_PROCESS, "requires-process"},
};

void printDescriptor(size_t index, const claphost::Descriptor& d) {
  std::printf("plug-in %-8zu %s\n", index, d.id.c_str());
  std::printf("  name           %s\n", d.name.c_str());
  std::printf("  vendor         %s\n", d.vendor.c_str());
  std::printf("  version        %s\n", d.version.c_str());
  std::printf("  url            %s\n", d.url.c_str());
  std::printf("  description    %s\n", d.description.c_str());
  std::string features;
  // The separator is added only once something is there, so the list has no leading space, and a
  // plug-in without features prints an empty field.
  for (const std::string& f : d.features) features += (features.empty() ? "" : " ") + f;
  std::printf("  features       %s\n", features.c_str());
}

void printPorts(const claphost::ClapPlugin& plugin, bool input) {
  const auto& ports = plugin.ports(input);
  std::printf("%-16s %zu\n", input ? "audio inputs" : "audio outputs", ports.size());
  for (size_t i = 0; i < ports.size(); ++i) {
    const claphost::AudioPort& p = ports[i];
    // An in-place pair is the id of the port in the other direction that may share its buffer.
    // CLAP_INVALID_ID means there is none and would otherwise be printed as a huge number.
    const std::string pair = p.inPlacePair == CLAP_INVALID_ID ? "none" : std::to_string(p.inPlacePair);
    std::printf("  port %-9zu %s, id %u, %u channel(s), type %s, flags %s, in-place pair %s\n", i, p.name.c_str(),
                p.id, p.channels, p.type.empty() ? "-" : p.type.c_str(), flagNames(p.flags, kPortFlags).c_str(),
                pair.c_str());
  }
}

}  // namespace

int printClapInfo(const std::string& path) {
  std::string error;
  auto module = claphost::ClapModule::load(path, error);
  if (!module) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  std::printf("plug-in          %s (CLAP module)\n", path.c_str());
  std::printf("clap version     %s\n", claphost::versionText(module->entryVersion()).c_str());
  const auto& descriptors = module->descriptors();
  std::printf("plug-ins         %zu\n", descriptors.size());
  for (size_t i = 0; i < descriptors.size(); ++i) printDescriptor(i, descriptors[i]);
  // Declared after module, so it is destroyed before it on every return; the plug-in's code lives
  // in that module.
  auto plugin = claphost::ClapPlugin::create(*module, error);
  if (!plugin) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  std::printf("created          %s\n", plugin->descriptor().id.c_str());
  printPorts(*plugin, true);
  printPorts(*plugin, false);
  const auto latency = plugin->latency();
  // This tests whether there is an answer, not its value: a latency of 0 prints as 0.
  std::printf("latency          %s\n", latency ? std::to_string(*latency).c_str() : "(no latency extension)");
  const auto& parameters = plugin->parameters();
  std::printf("parameters       %zu\n", parameters.size());
  for (const claphost::ParamInfo& p : parameters) {
    // The text is asked for the default, not for the current value, so it belongs to the number
    // printed beside it. A plug-in that cannot turn the value into text still gets its line.
    const std::string text = plugin->valueText(p.id, p.defaultValue).value_or("(no text)");
    std::printf("parameter %-6u %-10s module \"%s\", min %g, max %g, default %g \"%s\", %s\n", p.id, p.name.c_str(),
                p.module.c_str(), p.min, p.max, p.defaultValue, text.c_str(), flagNames(p.flags, kParamFlags).c_str());
  }
  // No extension and a failed save are told apart, and neither changes the exit status. No
  // parameter has been set by this function, so the size is that of the plug-in's initial state.
  if (!plugin->hasState()) {
    std::printf("state size       (no state extension)\n");
  } else if (const auto state = plugin->saveState()) {
    std::printf("state size       %zu bytes\n", state->size());
  } else {
    std::printf("state size       (state.save failed)\n");
  }
  return 0;
}
