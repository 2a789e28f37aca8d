#include "lv2host/plugin_description.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/resize-port/resize-port.h>

namespace lv2host {
namespace {

constexpr const char* kDoapName = "http://usefulinc.com/ns/doap#name";

// Takes a node lilv hands over to its caller: its text, then frees it.
std::string takeText(LilvNode* node) {
  std::string text = nodeText(node);
  lilv_node_free(node);
  return text;
}

std::vector<std::string> takeTexts(LilvNodes* nodes) {
  std::vector<std::string> texts;
  LILV_FOREACH (nodes, i, nodes) texts.push_back(nodeText(lilv_nodes_get(nodes, i)));
  lilv_nodes_free(nodes);
  return texts;
}

std::string projectName(LilvWorld* world, const LilvPlugin* plugin) {
  LilvNode* project = lilv_plugin_get_project(plugin);
  if (!project) return "";
  LilvNode* doapName = lilv_new_uri(world, kDoapName);
  LilvNode* name = lilv_world_get(world, project, doapName, nullptr);
  std::string text = name ? nodeText(name) : nodeText(project);
  lilv_node_free(name);
  lilv_node_free(doapName);
  lilv_node_free(project);
  return text;
}

PortKind kindOf(LilvWorld* world, const LilvPlugin* plugin, const LilvPort* port) {
  const struct {
    const char* uri;
    PortKind kind;
  } kinds[] = {{LV2_CORE__AudioPort, PortKind::Audio},
               {LV2_CORE__ControlPort, PortKind::Control},
               {LV2_ATOM__AtomPort, PortKind::Atom},
               {LV2_CORE__CVPort, PortKind::Cv}};
  for (const auto& k : kinds) {
    LilvNode* type = lilv_new_uri(world, k.uri);
    const bool is = lilv_port_is_a(plugin, port, type);
    lilv_node_free(type);
    if (is) return k.kind;
  }
  return PortKind::Other;
}

PortDescription describePort(LilvWorld* world, const LilvPlugin* plugin, const LilvPort* port) {
  PortDescription d;
  d.index = lilv_port_get_index(plugin, port);
  d.symbol = nodeText(lilv_port_get_symbol(plugin, port));
  d.name = takeText(lilv_port_get_name(plugin, port));
  d.kind = kindOf(world, plugin, port);
  LilvNode* inputPort = lilv_new_uri(world, LV2_CORE__InputPort);
  d.input = lilv_port_is_a(plugin, port, inputPort);
  lilv_node_free(inputPort);
  for (const std::string& property : takeTexts(lilv_port_get_properties(plugin, port))) {
    d.properties.push_back(shortName(property));
  }
  LilvNode* minimumSize = lilv_new_uri(world, LV2_RESIZE_PORT__minimumSize);
  LilvNode* size = lilv_port_get(plugin, port, minimumSize);
  if (size && lilv_node_is_int(size) && lilv_node_as_int(size) > 0) {
    d.minimumSize = static_cast<uint32_t>(lilv_node_as_int(size));
  }
  lilv_node_free(size);
  lilv_node_free(minimumSize);
  return d;
}

}  // namespace

const char* portKindName(PortKind kind) {
  switch (kind) {
    case PortKind::Audio:
      return "audio";
    case PortKind::Control:
      return "control";
    case PortKind::Atom:
      return "atom";
    case PortKind::Cv:
      return "cv";
    case PortKind::Other:
      break;
  }
  return "other";
}

std::string shortName(const std::string& uri) {
  const size_t cut = uri.find_last_of("#/");
  return cut == std::string::npos || cut + 1 == uri.size() ? uri : uri.substr(cut + 1);
}

PluginDescription describe(const Lv2World& lv2) {
  LilvWorld* world = lv2.world();
  const LilvPlugin* plugin = lv2.plugin();
  PluginDescription d;
  d.uri = nodeText(lilv_plugin_get_uri(plugin));
  d.name = takeText(lilv_plugin_get_name(plugin));
  d.author = takeText(lilv_plugin_get_author_name(plugin));
  d.project = projectName(world, plugin);
  const LilvPluginClass* pluginClass = lilv_plugin_get_class(plugin);
  d.className = nodeText(lilv_plugin_class_get_label(pluginClass));
  d.classUri = nodeText(lilv_plugin_class_get_uri(pluginClass));
  const LilvNode* library = lilv_plugin_get_library_uri(plugin);
  if (char* path = library ? lilv_file_uri_parse(lilv_node_as_uri(library), nullptr) : nullptr) {
    d.binary = path;
    lilv_free(path);
  }
  d.requiredFeatures = takeTexts(lilv_plugin_get_required_features(plugin));
  d.optionalFeatures = takeTexts(lilv_plugin_get_optional_features(plugin));
  d.extensionData = takeTexts(lilv_plugin_get_extension_data(plugin));
  const uint32_t count = lilv_plugin_get_num_ports(plugin);
  std::vector<float> minimum(count), maximum(count), defaults(count);
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  for (uint32_t i = 0; i < count; ++i) {
    PortDescription port = describePort(world, plugin, lilv_plugin_get_port_by_index(plugin, i));
    port.minimum = minimum[i];
    port.maximum = maximum[i];
    port.defaultValue = defaults[i];
    d.ports.push_back(std::move(port));
  }
  if (lilv_plugin_has_latency(plugin)) d.latencyPort = lilv_plugin_get_latency_port_index(plugin);
  return d;
}

}  // namespace lv2host
