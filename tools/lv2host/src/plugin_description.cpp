/*
 * Copies what lilv knows of one plug-in into a plain PluginDescription. describe() reads the
 * plug-in's own data first, then fetches the ranges of all ports in one call and joins them by
 * index to what describePort() finds for each port. Nodes that lilv gives away go to takeText(),
 * takeTexts() or an OwnedNode, while those it only lends are read with nodeText() and left alone.
 * Keeping the two apart matters for each lilv call added here.
 */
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

// The texts are copied before the collection is freed, since the nodes lilv_nodes_get() lends
// belong to it.
std::vector<std::string> takeTexts(LilvNodes* nodes) {
  std::vector<std::string> texts;
  LILV_FOREACH (nodes, i, nodes) texts.push_back(nodeText(lilv_nodes_get(nodes, i)));
  lilv_nodes_free(nodes);
  return texts;
}

std::string projectName(LilvWorld* world, const LilvPlugin* plugin) {
  const OwnedNode project(lilv_plugin_get_project(plugin));
  if (!project.node) return "";
  const OwnedNode doapName(lilv_new_uri(world, kDoapName));
  const OwnedNode name(lilv_world_get(world, project.node, doapName.node, nullptr));
  // A project that gives no name is told by its own node instead, as a rule its URI.
  return nodeText(name.node ? name.node : project.node);
}

// The end of a URI after its last '#' or '/': "toggled" for
// lv2:toggled, the whole URI where nothing follows the last one.
std::string shortName(const std::string& uri) {
  const size_t cut = uri.find_last_of("#/");
  // In "a/b#c" the cut is at 3 and "c" is returned; in "a/b#" it is at 3 too, but 3 + 1 is the
  // size, so the whole text comes back rather than an empty one.
  return cut == std::string::npos || cut + 1 == uri.size() ? uri : uri.substr(cut + 1);
}

// The classes and properties a port is asked about, made once for all ports.
struct PortQuestions {
  struct Kind {
    OwnedNode type;
    PortKind kind;
  };
  Kind kinds[4];
  OwnedNode inputPort, minimumSize;

  // The nodes are made from world, so a PortQuestions must not outlive it.
  explicit PortQuestions(LilvWorld* world)
      : kinds{{OwnedNode(lilv_new_uri(world, LV2_CORE__AudioPort)), PortKind::Audio},
              {OwnedNode(lilv_new_uri(world, LV2_CORE__ControlPort)), PortKind::Control},
              {OwnedNode(lilv_new_uri(world, LV2_ATOM__AtomPort)), PortKind::Atom},
              {OwnedNode(lilv_new_uri(world, LV2_CORE__CVPort)), PortKind::Cv}},
        inputPort(lilv_new_uri(world, LV2_CORE__InputPort)),
        minimumSize(lilv_new_uri(world, LV2_RESIZE_PORT__minimumSize)) {}
};

// The first match in the order of q.kinds wins, so a port that has two of these classes gets the
// earlier kind, Audio before Control for instance.
PortKind kindOf(const PortQuestions& q, const LilvPlugin* plugin, const LilvPort* port) {
  for (const auto& k : q.kinds) {
    if (lilv_port_is_a(plugin, port, k.type.node)) return k.kind;
  }
  return PortKind::Other;
}

PortDescription describePort(const PortQuestions& q, const LilvPlugin* plugin, const LilvPort* port) {
  PortDescription d;
  d.index = lilv_port_get_index(plugin, port);
  // lilv lends the symbol but gives the name away; treating them alike would free a node lilv
  // still uses or leak one.
  d.symbol = nodeText(lilv_port_get_symbol(plugin, port));
  d.name = takeText(lilv_port_get_name(plugin, port));
  d.kind = kindOf(q, plugin, port);
  // False says only that the port is no InputPort, not that it is an output.
  d.input = lilv_port_is_a(plugin, port, q.inputPort.node);
  for (const std::string& property : takeTexts(lilv_port_get_properties(plugin, port))) {
    // Callers compare these short forms: the LV2 render plug-in looks for "sampleRate", not for
    // the full URI.
    d.properties.push_back(shortName(property));
  }
  const OwnedNode size(lilv_port_get(plugin, port, q.minimumSize.node));
  // A missing, fractional, zero or negative size leaves the field as it was made. The sign is
  // tested before the cast, which would turn -1 into 4294967295.
  if (size.node && lilv_node_is_int(size.node) && lilv_node_as_int(size.node) > 0) {
    d.minimumSize = static_cast<uint32_t>(lilv_node_as_int(size.node));
  }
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
  // lilv_file_uri_parse() allocates the path and gives null for a URI that names no file; binary
  // then stays unset.
  if (char* path = library ? lilv_file_uri_parse(lilv_node_as_uri(library), nullptr) : nullptr) {
    d.binary = path;
    lilv_free(path);
  }
  d.requiredFeatures = takeTexts(lilv_plugin_get_required_features(plugin));
  d.optionalFeatures = takeTexts(lilv_plugin_get_optional_features(plugin));
  d.extensionData = takeTexts(lilv_plugin_get_extension_data(plugin));
  const uint32_t count = lilv_plugin_get_num_ports(plugin);
  // lilv fills one float per port in each array without knowing its size, so all three need count
  // elements. A value the port does not state comes back as NaN.
  std::vector<float> minimum(count), maximum(count), defaults(count);
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  const PortQuestions questions(world);
  for (uint32_t i = 0; i < count; ++i) {
    PortDescription port = describePort(questions, plugin, lilv_plugin_get_port_by_index(plugin, i));
    port.minimum = minimum[i];
    port.maximum = maximum[i];
    port.defaultValue = defaults[i];
    // Ports are added in index order, so d.ports[i] is port i; the LV2 render plug-in looks ports
    // up that way.
    d.ports.push_back(std::move(port));
  }
  // lilv allows the index to be asked for only once the plug-in is known to report latency.
  if (lilv_plugin_has_latency(plugin)) d.latencyPort = lilv_plugin_get_latency_port_index(plugin);
  return d;
}

}  // namespace lv2host
