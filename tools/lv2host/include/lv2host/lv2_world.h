// One LV2 bundle as lilv sees it: a world holding that bundle and the
// system's LV2 definition bundles (core, atom, units and the like, so that
// plug-in classes resolve), and the plug-in of the bundle that was chosen.
#pragma once

#include <lilv/lilv.h>

#include <memory>
#include <string>

namespace lv2host {

class Lv2World {
 public:
  // The plug-in of the bundle folder at path: the one named by uri, or, with
  // uri empty, the bundle's only one. Null, with a reason in error, for a
  // folder with no manifest, a bundle holding no plug-in, an unknown uri, or
  // several plug-ins and no uri (the reason lists them).
  static std::unique_ptr<Lv2World> load(const std::string& path, const std::string& uri, std::string& error);
  ~Lv2World();
  Lv2World(const Lv2World&) = delete;
  Lv2World& operator=(const Lv2World&) = delete;

  LilvWorld* world() const { return world_; }
  const LilvPlugin* plugin() const { return plugin_; }
  // The bundle as it was given, for messages.
  const std::string& bundle() const { return bundle_; }

 private:
  Lv2World(LilvWorld* world, std::string bundle) : world_(world), bundle_(std::move(bundle)) {}

  LilvWorld* world_;
  std::string bundle_;
  const LilvPlugin* plugin_ = nullptr;  // owned by world_
};

// The URI a node holds as text; empty for a null node.
std::string nodeText(const LilvNode* node);

// A node this host made or lilv handed over, freed with the object.
struct OwnedNode {
  LilvNode* node;
  explicit OwnedNode(LilvNode* n) : node(n) {}
  ~OwnedNode() { lilv_node_free(node); }
  OwnedNode(const OwnedNode&) = delete;
  OwnedNode& operator=(const OwnedNode&) = delete;
};

}  // namespace lv2host
