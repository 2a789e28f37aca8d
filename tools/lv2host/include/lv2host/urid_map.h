// The URID map and unmap features: a number for each URI, from 1 on, and
// the URI back for each number handed out. For the host's one thread, on
// which plug-ins map their URIs as they are instantiated.
#pragma once

#include <lv2/urid/urid.h>

#include <deque>
#include <string>
#include <unordered_map>

namespace lv2host {

class UridMap {
 public:
  UridMap();
  UridMap(const UridMap&) = delete;
  UridMap& operator=(const UridMap&) = delete;

  // 0 for a null URI.
  LV2_URID map(const char* uri);
  // Null for 0 or a number never handed out.
  const char* unmap(LV2_URID urid) const;

  LV2_URID_Map* mapFeature() { return &map_; }
  LV2_URID_Unmap* unmapFeature() { return &unmap_; }

 private:
  std::deque<std::string> uris_;  // a deque, so that the texts unmap gave stay where they are
  std::unordered_map<std::string, LV2_URID> ids_;
  LV2_URID_Map map_;
  LV2_URID_Unmap unmap_;
};

}  // namespace lv2host
