/*
 * Builds the feature list a plug-in is instantiated with and answers whether a required feature
 * can be met. The list, the features and the options all point into the object itself, so they
 * hold only while it stays alive and in place.
 */
#include "lv2host/host_features.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>

namespace lv2host {
namespace {

// What a plug-in may require that asks nothing more of this host: a claim
// about the plug-in itself, or separate input and output buffers, which
// run's callers give.
constexpr const char* kNeedsNothing[] = {LV2_CORE__hardRTCapable, LV2_CORE__inPlaceBroken};

}  // namespace

HostFeatures::HostFeatures(double sampleRate, int32_t maxBlockLength)
    : maxBlockLength_(maxBlockLength), sampleRate_(static_cast<float>(sampleRate)) {
  const LV2_URID intType = urids_.map(LV2_ATOM__Int);
  const auto option = [&](const char* key, LV2_URID type, uint32_t size, const void* value) {
    return LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, urids_.map(key), size, type, value};
  };
  // The options keep the addresses of the members, not their values. The nominal length is told as
  // the maximum.
  options_[0] = option(LV2_BUF_SIZE__minBlockLength, intType, sizeof(int32_t), &minBlockLength_);
  options_[1] = option(LV2_BUF_SIZE__maxBlockLength, intType, sizeof(int32_t), &maxBlockLength_);
  options_[2] = option(LV2_BUF_SIZE__nominalBlockLength, intType, sizeof(int32_t), &maxBlockLength_);
  options_[3] = option(LV2_PARAMETERS__sampleRate, urids_.map(LV2_ATOM__Float), sizeof(float), &sampleRate_);
  // A zero key and a null value end the options array.
  options_[4] = LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};

  mapFeature_ = {LV2_URID__map, urids_.mapFeature()};
  unmapFeature_ = {LV2_URID__unmap, urids_.unmapFeature()};
  optionsFeature_ = {LV2_OPTIONS__options, options_};
  boundedFeature_ = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
  list_[0] = &mapFeature_;
  list_[1] = &unmapFeature_;
  list_[2] = &optionsFeature_;
  list_[3] = &boundedFeature_;
  list_[4] = nullptr;
}

// Looks through the list actually handed over, up to its null end, then through the features that
// need no data, so an added list entry is accepted here without further change.
bool HostFeatures::gives(const std::string& featureUri) const {
  for (const LV2_Feature* const* f = list_; *f; ++f) {
    if (featureUri == (*f)->URI) return true;
  }
  for (const char* uri : kNeedsNothing) {
    if (featureUri == uri) return true;
  }
  return false;
}

}  // namespace lv2host
