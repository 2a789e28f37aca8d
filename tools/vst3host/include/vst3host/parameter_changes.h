// A host's parameter changes for one block: a queue of points per
// parameter id, kept in the order given (a test may give them out of
// order, or make a point or every point fail, to see what a plug-in does
// with that).
// As a block's output changes it takes the queues and points a plug-in adds.
#pragma once

#include <travesty/audio_processor.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "vst3/unknown.h"

namespace vst3host {

struct Point {
  int32_t offset;
  double value;
  bool fails = false;  // get_point fails for this point alone
};

struct QueueSpec {
  v3_param_id id;
  std::vector<Point> points;
  bool pointsFail = false;  // get_point fails for every point
};

class ParameterChanges final : public vst3::Unknown {
 public:
  explicit ParameterChanges(std::vector<QueueSpec> queues = {});

  v3_param_changes** pointer() { return reinterpret_cast<v3_param_changes**>(&facet); }

  class Queue final : public vst3::Unknown {
   public:
    explicit Queue(QueueSpec plan);
    v3_param_value_queue** pointer() { return reinterpret_cast<v3_param_value_queue**>(&facet); }
    QueueSpec plan;

   private:
    vst3::Facet* facetFor(const v3_tuid iid) override;
    void lastReferenceGone() override {}
    vst3::Facet facet;
  };

  std::vector<std::unique_ptr<Queue>> queues;

 private:
  vst3::Facet* facetFor(const v3_tuid iid) override;
  void lastReferenceGone() override {}
  vst3::Facet facet;
};

}  // namespace vst3host
