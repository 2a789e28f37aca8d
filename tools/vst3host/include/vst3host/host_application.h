// The host context a plug-in gets at initialize: the host's name, and no
// objects of its own to make.
#pragma once

#include <travesty/host.h>

#include "vst3/unknown.h"

namespace vst3host {

class HostApplication final : public vst3::Unknown {
 public:
  HostApplication();
  v3_funknown** pointer() { return reinterpret_cast<v3_funknown**>(&facet); }

 private:
  vst3::Facet* facetFor(const v3_tuid iid) override;
  void lastReferenceGone() override {}  // lives as long as its plug-in
  vst3::Facet facet;
};

}  // namespace vst3host
