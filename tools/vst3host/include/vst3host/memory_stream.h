// A host's stream over bytes in memory, for a plug-in's state. A test can
// make it give or take only a few bytes per call, or fail from some call on.
#pragma once

#include <travesty/bstream.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "vst3/bstream_vtable.h"
#include "vst3/unknown.h"

namespace vst3host {

class MemoryStream final : public vst3::Unknown {
 public:
  explicit MemoryStream(std::vector<unsigned char> bytes = {});

  v3_bstream** pointer() { return reinterpret_cast<v3_bstream**>(&facet); }

  std::vector<unsigned char> bytes;
  size_t position = 0;
  int32_t mostPerCall = INT32_MAX;
  int callsBeforeFailure = -1;  // -1: never fails
  int calls = 0;

  v3_result read(void* buffer, int32_t size, int32_t* done);
  v3_result write(const void* data, int32_t size, int32_t* done);

 private:
  vst3::Facet* facetFor(const v3_tuid iid) override;
  void lastReferenceGone() override {}  // lives on its host's stack
  vst3::Facet facet;
};

}  // namespace vst3host
