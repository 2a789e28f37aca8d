/*
 * Gathers the host's parameter queues into an array indexed by parameter id, then steps through
 * the points of each. findQueues has to fill the array first, as next relies on the queue and
 * count it stores.
 */
#include "vst3/parameter_queues.h"

namespace vst3 {

bool QueuePoints::next(int32_t& offset, double& value) {
  // A point the host fails to give is passed over, not taken as the end.
  while (nextPoint < count)
    if ((*queue)->queue.get_point(queue, nextPoint++, &offset, &value) == V3_OK) return true;
  return false;
}

void findQueues(v3_param_changes** changes, QueuePoints* points, int32_t count) {
  // The host's vtables begin with funknown's entries, which travesty's
  // plain structs leave out.
  auto** host = reinterpret_cast<v3_param_changes_cpp**>(changes);
  const int32_t queues = host && *host ? (*host)->changes.get_param_count(host) : 0;
  for (int32_t i = 0; i < queues; ++i) {
    auto** queue = reinterpret_cast<v3_param_value_queue_cpp**>((*host)->changes.get_param_data(host, i));
    if (!queue || !*queue) continue;
    const v3_param_id id = (*queue)->queue.get_param_id(queue);
    // The first queue for an id wins, and an entry that already holds a queue is left alone.
    if (id >= static_cast<v3_param_id>(count) || points[id].queue) continue;
    const int32_t n = (*queue)->queue.get_point_count(queue);
    points[id].queue = queue;
    points[id].count = n > 0 ? n : 0;
  }
}

}  // namespace vst3
