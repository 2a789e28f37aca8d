/*
 * Numbers URIs from 1 in the order they first come, so that a URI's number is its place in uris_
 * plus one.
 */
#include "lv2host/urid_map.h"

namespace lv2host {

UridMap::UridMap()
    : map_{this, [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*>(h)->map(uri); }},
      unmap_{this, [](LV2_URID_Unmap_Handle h, LV2_URID urid) { return static_cast<UridMap*>(h)->unmap(urid); }} {}

LV2_URID UridMap::map(const char* uri) {
  if (!uri) return 0;
  // The next number is used only if the URI is new: with two known, a third gets 3, and a repeated
  // one keeps its own.
  const auto [at, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
  if (added) uris_.emplace_back(uri);
  return at->second;
}

const char* UridMap::unmap(LV2_URID urid) const {
  return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1].c_str() : nullptr;
}

}  // namespace lv2host
