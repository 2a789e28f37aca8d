// The features our host gives a plug-in it instantiates: urid:map and
// urid:unmap, options telling the sample rate and the block lengths, and
// buf-size's boundedBlockLength (every block between the minimum and the
// maximum told).
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>

#include <cstdint>
#include <string>

#include "lv2host/urid_map.h"

namespace lv2host {

class HostFeatures {
 public:
  HostFeatures(double sampleRate, int32_t maxBlockLength);
  HostFeatures(const HostFeatures&) = delete;
  HostFeatures& operator=(const HostFeatures&) = delete;

  // Whether a plug-in requiring the feature gets it here.
  bool gives(const std::string& featureUri) const;

  // The null-terminated list for instantiate, valid while this lives.
  const LV2_Feature* const* features() const { return list_; }
  UridMap& urids() { return urids_; }

 private:
  UridMap urids_;
  int32_t minBlockLength_ = 1;
  int32_t maxBlockLength_;
  float sampleRate_;
  LV2_Options_Option options_[5];
  LV2_Feature mapFeature_, unmapFeature_, optionsFeature_, boundedFeature_;
  const LV2_Feature* list_[5];
};

}  // namespace lv2host
