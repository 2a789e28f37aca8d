/*
 * Serves parameter changes to a plug-in through two vtables, one for the list of queues and one
 * for a queue's points. The entries find their C++ object from the interface pointer and work
 * straight on its vectors, so what a plug-in adds is there for the host to read afterwards.
 */
#include "vst3host/parameter_changes.h"

namespace vst3host {
namespace {

using Queue = ParameterChanges::Queue;

v3_param_id V3_API queueId(void* self) { return vst3::ownerOf<Queue>(self).plan.id; }
int32_t V3_API pointCount(void* self) { return static_cast<int32_t>(vst3::ownerOf<Queue>(self).plan.points.size()); }
v3_result V3_API getPoint(void* self, int32_t index, int32_t* offset, double* value) {
  const QueueSpec& plan = vst3::ownerOf<Queue>(self).plan;
  // The point count still includes points that fail, so a plug-in meets the failure only when it
  // asks for one; offset and value then stay untouched.
  if (plan.pointsFail || index < 0 || index >= static_cast<int32_t>(plan.points.size())) return V3_INVALID_ARG;
  if (plan.points[index].fails) return V3_INVALID_ARG;
  *offset = plan.points[index].offset;
  *value = plan.points[index].value;
  return V3_OK;
}
v3_result V3_API addPoint(void* self, int32_t offset, double value, int32_t* index) {
  std::vector<Point>& points = vst3::ownerOf<Queue>(self).plan.points;
  // The index is taken before the append, so it is that of the new last point, whatever its
  // offset.
  if (index) *index = static_cast<int32_t>(points.size());
  points.push_back({offset, value});
  return V3_OK;
}

constexpr v3_param_value_queue_cpp kQueueVtable = {vst3::kUnknownEntries, {&queueId, &pointCount, &getPoint, &addPoint}};

int32_t V3_API queueCount(void* self) {
  return static_cast<int32_t>(vst3::ownerOf<ParameterChanges>(self).queues.size());
}
v3_param_value_queue** V3_API queueAt(void* self, int32_t index) {
  auto& queues = vst3::ownerOf<ParameterChanges>(self).queues;
  return index >= 0 && index < static_cast<int32_t>(queues.size()) ? queues[index]->pointer() : nullptr;
}
v3_param_value_queue** V3_API addQueue(void* self, v3_param_id* id, int32_t* index) {
  if (!id) return nullptr;
  auto& queues = vst3::ownerOf<ParameterChanges>(self).queues;
  // An id that already has a queue gets that one back: with ids 7 and 9 present, asking for 9
  // gives index 1 and asking for 4 appends at index 2.
  size_t at = 0;
  while (at < queues.size() && queues[at]->plan.id != *id) ++at;
  // Queues are held by pointer, so growing the vector does not move those already handed out.
  if (at == queues.size()) queues.push_back(std::make_unique<Queue>(QueueSpec{*id, {}}));
  if (index) *index = static_cast<int32_t>(at);
  return queues[at]->pointer();
}

constexpr v3_param_changes_cpp kChangesVtable = {vst3::kUnknownEntries, {&queueCount, &queueAt, &addQueue}};

}  // namespace

Queue::Queue(QueueSpec s) : plan(std::move(s)), facet{&kQueueVtable, this} {}

vst3::Facet* Queue::facetFor(const v3_tuid iid) {
  return v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_param_value_queue_iid) ? &facet : nullptr;
}

ParameterChanges::ParameterChanges(std::vector<QueueSpec> plans) : facet{&kChangesVtable, this} {
  for (QueueSpec& s : plans) queues.push_back(std::make_unique<Queue>(std::move(s)));
}

vst3::Facet* ParameterChanges::facetFor(const v3_tuid iid) {
  return v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_param_changes_iid) ? &facet : nullptr;
}

}  // namespace vst3host
