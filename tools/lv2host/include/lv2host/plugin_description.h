// What a host sees of an LV2 plug-in before running it, read from its
// bundle's description.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lv2host/lv2_world.h"

namespace lv2host {

enum class PortKind { Audio, Control, Atom, Cv, Other };

struct PortDescription {
  uint32_t index = 0;
  std::string symbol;
  std::string name;
  PortKind kind = PortKind::Other;
  bool input = false;
  // NaN where the description gives none.
  float defaultValue = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
  // The port properties by their short names: toggled, integer, enumeration...
  std::vector<std::string> properties;
  // Bytes an atom port's buffer must hold at least; 0 where none is asked.
  uint32_t minimumSize = 0;
};

struct PluginDescription {
  std::string uri;
  std::string name;
  std::string author;   // empty where none is given
  std::string project;  // the project's name, or its URI; empty where none
  std::string className;
  std::string classUri;
  std::string binary;   // the file path of the plug-in's shared library
  std::vector<std::string> requiredFeatures;
  std::vector<std::string> optionalFeatures;
  std::vector<std::string> extensionData;
  std::vector<PortDescription> ports;  // by index
  std::optional<uint32_t> latencyPort;
};

PluginDescription describe(const Lv2World& world);

const char* portKindName(PortKind kind);

}  // namespace lv2host
