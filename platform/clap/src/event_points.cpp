/*
 * Each id gets its own cursor over the one shared host list, so every cursor walks the list from
 * the start and skips what is not its own.
 */
#include "clapplugin/event_points.h"

namespace clapplugin {

bool EventPoints::next(int32_t& offset, double& value) {
  while (nextEvent < count) {
    const clap_event_header* h = events->get(events, nextEvent++);
    if (!h || h->space_id != CLAP_CORE_EVENT_SPACE_ID || h->type != CLAP_EVENT_PARAM_VALUE ||
        h->size < sizeof(clap_event_param_value))
      continue;
    const auto* e = reinterpret_cast<const clap_event_param_value*>(h);
    if (e->param_id != id) continue;
    // An offset past any block reads as the block's last frame anyway.
    offset = h->time > INT32_MAX ? INT32_MAX : static_cast<int32_t>(h->time);
    value = e->value;
    seen = true;
    return true;
  }
  return false;
}

void findPoints(const clap_input_events* events, EventPoints* points, uint32_t count) {
  const bool usable = events && events->size && events->get;
  const uint32_t n = usable ? events->size(events) : 0;
  // An unusable list leaves n at zero, so next() returns false before it touches events, which may
  // be null here.
  for (uint32_t p = 0; p < count; ++p) points[p] = {events, n, 0, static_cast<clap_id>(p), false};
}

}  // namespace clapplugin
