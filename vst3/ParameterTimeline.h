// The parameter values in force across one processing block, read from the
// host's queues without allocating, split as kaltro/block_split.h tells:
// each point is the value the host wants reached at its offset, and the
// glide runs to it (PointValue::ReachedAt).
//
// Besides what block_split.h reads, including what no host should send:
// a point the queue fails to give, a queue for an id other than 0, 1, 2, and
// a second queue for one id are ignored.
#pragma once

#include <travesty/audio_processor.h>

#include <cstdint>

#include "kaltro/block_split.h"
#include "kaltro/params.h"

class ParameterTimeline {
 public:
  // One queue's points, in its order.
  struct QueuePoints {
    v3_param_value_queue_cpp** queue = nullptr;
    int32_t count = 0;
    int32_t nextPoint = 0;

    bool next(int32_t& offset, double& value);
  };
  using Split = kaltro::BlockSplit<QueuePoints, kaltro::PointValue::ReachedAt>;
  using Stretch = Split::Stretch;

  // [audio thread] before: the values in force when the block begins.
  ParameterTimeline(v3_param_changes** changes, int32_t frames, const float (&before)[kaltro::kNumParams]);

  bool next(Stretch& stretch) { return split.next(stretch); }
  void skipToEnd() { split.skipToEnd(); }
  // Once every stretch has been taken: the value in force after the block,
  // and whether the block had a queue for the parameter.
  float valueAfter(int index) const { return split.valueAfter(index); }
  bool hasQueue(int index) const { return found.points[index].queue != nullptr; }

 private:
  // Found before split reads them.
  struct Queues {
    QueuePoints points[kaltro::kNumParams];
    explicit Queues(v3_param_changes** changes);
  };
  Queues found;
  Split split;
};
