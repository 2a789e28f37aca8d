/*
 * Prints an LV2 plug-in's description, then makes an instance of it. The first part comes from the
 * loaded world through describe(); the same description and world then go to Lv2Instance::create.
 * A failure there returns 1 although the whole description has already been printed.
 */
#include "lv2_info.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "lv2host/lv2_instance.h"

namespace {

// The sample rate and block length the instance is made at to show it runs.
constexpr double kInfoSampleRate = 48000.0;
constexpr int32_t kInfoBlockLength = 512;

// The label is repeated on each line, so every item can be found by searching for it; an empty
// list still gets one line.
void printList(const char* label, const std::vector<std::string>& items) {
  if (items.empty()) std::printf("%-16s none\n", label);
  for (const std::string& item : items) std::printf("%-16s %s\n", label, item.c_str());
}

std::string orNone(const std::string& text) { return text.empty() ? "none" : text; }

// NaN and infinity stand for a value the port does not give. Others are printed to six significant
// digits: 0.5 gives "0.5", and the longest forms, such as -1.17549e-38, fit the buffer easily.
std::string valueText(float value) {
  if (!std::isfinite(value)) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void printPort(const lv2host::PortDescription& port) {
  std::string line = std::string(lv2host::portKindName(port.kind)) + " " + (port.input ? "in " : "out");
  std::printf("port %-4u %-11s %-16s %s", port.index, line.c_str(), port.symbol.c_str(), port.name.c_str());
  // Only control ports have a single value, so the range is left out for other kinds.
  if (port.kind == lv2host::PortKind::Control) {
    std::printf(", default %s, minimum %s, maximum %s", valueText(port.defaultValue).c_str(),
                valueText(port.minimum).c_str(), valueText(port.maximum).c_str());
  }
  // A minimum size of 0 is treated as not stated and prints nothing.
  if (port.minimumSize) std::printf(", at least %u bytes", port.minimumSize);
  if (!port.properties.empty()) {
    std::printf(", properties:");
    for (const std::string& p : port.properties) std::printf(" %s", p.c_str());
  }
  std::printf("\n");
}

}  // namespace

int printLv2Info(const std::string& path, const std::string& uri) {
  std::string error;
  auto world = lv2host::Lv2World::load(path, uri, error);
  if (!world) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  const lv2host::PluginDescription d = lv2host::describe(*world);
  std::printf("plug-in          %s (binary %s)\n", path.c_str(), d.binary.c_str());
  std::printf("uri              %s\n", d.uri.c_str());
  std::printf("name             %s\n", d.name.c_str());
  std::printf("author           %s\n", orNone(d.author).c_str());
  std::printf("project          %s\n", orNone(d.project).c_str());
  std::printf("class            %s (%s)\n", d.className.c_str(), d.classUri.c_str());
  printList("required feature", d.requiredFeatures);
  printList("optional feature", d.optionalFeatures);
  printList("extension data", d.extensionData);
  std::printf("ports            %zu\n", d.ports.size());
  for (const lv2host::PortDescription& port : d.ports) printPort(port);
  if (d.latencyPort) {
    std::printf("latency port     %u\n", *d.latencyPort);
  } else {
    std::printf("latency port     none\n");
  }
  // Output to a pipe or file is buffered, so it is pushed out here: the description then survives
  // if the plug-in's code brings the process down in the next step.
  std::fflush(stdout);

  // The instance is only made, never run on a block, and is destroyed on return, before the world
  // it came from.
  auto instance = lv2host::Lv2Instance::create(*world, d, kInfoSampleRate, kInfoBlockLength, error);
  if (!instance) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  std::printf("instance         made and activated at %g Hz, blocks of up to %d frames\n", kInfoSampleRate,
              kInfoBlockLength);
  return 0;
}
