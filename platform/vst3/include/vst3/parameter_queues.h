// A block's parameter changes as a host hands them over, one source of
// points per parameter id below a count, read without allocating. Each
// source gives its queue's points in the queue's order: bool next(offset,
// value). A point the queue fails to give, a queue for an id at or past the
// count, and a second queue for one id are ignored.
#pragma once

#include <travesty/audio_processor.h>

#include <cstdint>

namespace vst3 {

struct QueuePoints {
  v3_param_value_queue_cpp** queue = nullptr;
  int32_t count = 0;
  int32_t nextPoint = 0;

  bool next(int32_t& offset, double& value);
  // Whether the host's block had a queue for the id.
  bool given() const { return queue != nullptr; }
};

// Finds the queue of each id below count in the block's list of changes.
void findQueues(v3_param_changes** changes, QueuePoints* points, int32_t count);

template <int32_t kCount>
struct ParameterQueues {
  QueuePoints points[kCount];
  // [audio thread] changes: the block's list, or null.
  explicit ParameterQueues(v3_param_changes** changes) { findQueues(changes, points, kCount); }
};

}  // namespace vst3
