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

// A folder path as lilv wants a bundle: ending in a slash.
std::string slashed(const fs::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// A world that never runs code from a bundle to describe it: we host no
// dynamic manifests.
LilvWorld* newWorld() {
  LilvWorld* world = lilv_world_new();
  const OwnedNode off(lilv_new_bool(world, false));
  lilv_world_set_option(world, LILV_OPTION_DYN_MANIFEST, off.node);
  return world;
}

// The bundles of the LV2 definitions loaded into world: the folders of the
// data files each names.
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
  LilvWorld* scratch = newWorld();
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

// The plug-in named by uri, or the only one there is.
const LilvPlugin* choose(const std::vector<const LilvPlugin*>& plugins, const std::string& uri,
                         const std::string& path, std::string& error) {
  if (plugins.empty()) {
    error = path + " holds no LV2 plug-in: its manifest.ttl names none, or cannot be read";
    return nullptr;
  }
  if (uri.empty()) {
    if (plugins.size() == 1) return plugins.front();
    error = path + " holds " + std::to_string(plugins.size()) + " plug-ins: name one with --uri" + listing(plugins);
    return nullptr;
  }
  for (const LilvPlugin* p : plugins) {
    if (nodeText(lilv_plugin_get_uri(p)) == uri) return p;
  }
  error = path + " holds no plug-in " + uri + "; it holds:" + listing(plugins);
  return nullptr;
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

  std::unique_ptr<Lv2World> loaded(new Lv2World(newWorld(), path));
  LilvWorld* world = loaded->world_;
  const std::string bundleFolder = slashed(folder);
  for (const std::string& definitions : systemDefinitionFolders()) {
    if (definitions != bundleFolder) loadBundle(world, definitions);
  }
  loadBundle(world, bundleFolder);
  // The definitions' own data files, then the plug-in classes they define.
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
  loaded->plugin_ = choose(inBundle, uri, path, error);
  if (!loaded->plugin_) return nullptr;
  if (!lilv_plugin_verify(loaded->plugin_) || !lilv_plugin_get_library_uri(loaded->plugin_)) {
    error = path + ": the description of " + nodeText(lilv_plugin_get_uri(loaded->plugin_)) +
            " is incomplete (it needs a name, a binary and ports with an index and a symbol each)";
    return nullptr;
  }
  return loaded;
}

Lv2World::~Lv2World() { lilv_world_free(world_); }

}  // namespace lv2host
