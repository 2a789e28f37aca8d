#include "lv2host/lv2_world.h"

#include <lv2/core/lv2.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace lv2host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRdfsSeeAlso = "http://www.w3.org/2000/01/rdf-schema#seeAlso";
constexpr const char* kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// A node made here and freed with its scope.
struct OwnedNode {
  LilvNode* node;
  explicit OwnedNode(LilvNode* n) : node(n) {}
  ~OwnedNode() { lilv_node_free(node); }
  OwnedNode(const OwnedNode&) = delete;
  OwnedNode& operator=(const OwnedNode&) = delete;
};

// A folder path as lilv wants a bundle: ending in a slash.
std::string slashed(const fs::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// The folders of the data files that the definitions loaded into world
// name: their bundles.
std::set<std::string> definitionFolders(LilvWorld* world) {
  const OwnedNode type(lilv_new_uri(world, kRdfType));
  const OwnedNode definition(lilv_new_uri(world, LV2_CORE__Specification));
  const OwnedNode seeAlso(lilv_new_uri(world, kRdfsSeeAlso));
  std::set<std::string> folders;
  LilvNodes* found = lilv_world_find_nodes(world, nullptr, type.node, definition.node);
  LILV_FOREACH (nodes, i, found) {
    LilvNodes* files = lilv_world_find_nodes(world, lilv_nodes_get(found, i), seeAlso.node, nullptr);
    LILV_FOREACH (nodes, f, files) {
      const LilvNode* file = lilv_nodes_get(files, f);
      if (!lilv_node_is_uri(file)) continue;
      char* path = lilv_file_uri_parse(lilv_node_as_uri(file), nullptr);
      if (path) folders.insert(slashed(fs::path(path).parent_path()));
      lilv_free(path);
    }
    lilv_nodes_free(files);
  }
  lilv_nodes_free(found);
  return folders;
}

// The folders of the LV2 definition bundles on the LV2 path (LV2_PATH, or
// lilv's default). Found in a world of their own, so that the plug-ins
// installed there never mix with the bundle being loaded, which may hold
// the same URIs.
std::set<std::string> systemDefinitionFolders() {
  LilvWorld* scratch = lilv_world_new();
  LilvNode* off = lilv_new_bool(scratch, false);
  lilv_world_set_option(scratch, LILV_OPTION_DYN_MANIFEST, off);
  lilv_node_free(off);
  lilv_world_load_all(scratch);
  std::set<std::string> folders = definitionFolders(scratch);
  lilv_world_free(scratch);
  return folders;
}

void loadBundle(LilvWorld* world, const std::string& folder) {
  const OwnedNode uri(lilv_new_file_uri(world, nullptr, folder.c_str()));
  lilv_world_load_bundle(world, uri.node);
}

std::string listing(const std::vector<const LilvPlugin*>& plugins) {
  std::string text;
  for (const LilvPlugin* p : plugins) text += "\n  " + nodeText(lilv_plugin_get_uri(p));
  return text;
}

}  // namespace

std::string nodeText(const LilvNode* node) {
  const char* text = node ? lilv_node_as_string(node) : nullptr;
  return text ? text : "";
}

std::unique_ptr<Lv2World> Lv2World::load(const std::string& path, const std::string& uri, std::string& error) {
  std::error_code ec;
  const fs::path folder = fs::absolute(path, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    error = "cannot load " + path + ": it is no LV2 bundle folder";
    return nullptr;
  }
  if (!fs::is_regular_file(folder / "manifest.ttl", ec)) {
    error = "cannot load " + path + ": the bundle has no manifest.ttl";
    return nullptr;
  }

  std::unique_ptr<Lv2World> loaded(new Lv2World(lilv_world_new(), path));
  LilvWorld* world = loaded->world_;
  LilvNode* off = lilv_new_bool(world, false);
  lilv_world_set_option(world, LILV_OPTION_DYN_MANIFEST, off);
  lilv_node_free(off);
  const std::string bundleFolder = slashed(folder);
  for (const std::string& definitions : systemDefinitionFolders()) {
    if (definitions != bundleFolder) loadBundle(world, definitions);
  }
  loadBundle(world, bundleFolder);
  lilv_world_load_specifications(world);
  lilv_world_load_plugin_classes(world);

  // Only the plug-ins of this bundle: a definition bundle may hold examples.
  const OwnedNode bundleNode(lilv_new_file_uri(world, nullptr, bundleFolder.c_str()));
  std::vector<const LilvPlugin*> inBundle;
  const LilvPlugins* all = lilv_world_get_all_plugins(world);
  LILV_FOREACH (plugins, i, all) {
    const LilvPlugin* p = lilv_plugins_get(all, i);
    if (lilv_node_equals(lilv_plugin_get_bundle_uri(p), bundleNode.node)) inBundle.push_back(p);
  }
  if (inBundle.empty()) {
    error = path + " holds no LV2 plug-in: its manifest.ttl names none, or cannot be read";
    return nullptr;
  }
  if (uri.empty()) {
    if (inBundle.size() > 1) {
      error = path + " holds " + std::to_string(inBundle.size()) + " plug-ins: name one with --uri" +
              listing(inBundle);
      return nullptr;
    }
    loaded->plugin_ = inBundle.front();
  } else {
    for (const LilvPlugin* p : inBundle) {
      if (nodeText(lilv_plugin_get_uri(p)) == uri) loaded->plugin_ = p;
    }
    if (!loaded->plugin_) {
      error = path + " holds no plug-in " + uri + "; it holds:" + listing(inBundle);
      return nullptr;
    }
  }
  if (!lilv_plugin_verify(loaded->plugin_) || !lilv_plugin_get_library_uri(loaded->plugin_)) {
    error = path + ": the description of " + nodeText(lilv_plugin_get_uri(loaded->plugin_)) +
            " is incomplete (it needs a name, a binary and ports with an index and a symbol each)";
    return nullptr;
  }
  return loaded;
}

Lv2World::~Lv2World() { lilv_world_free(world_); }

}  // namespace lv2host
