/*
 * Gives each parameter its own cursor over one shared host event list. pointsOf sets the cursors
 * up, and each call of next scans on from where its cursor stopped. The list is only read, so one
 * cursor never moves another.
 */
#include "EventPoints.h"

bool EventPoints::next(int32_t& offset, double& value) {
  while (nextEvent < count) {
    const clap_event_header* h = events->get(events, nextEvent++);
    // The size is checked before the cast, which would otherwise read past a short event.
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

void pointsOf(const clap_input_events* events, EventPoints (&points)[kaltro::kNumParams]) {
  // An unusable list gets count 0, so next returns false without calling get.
  const bool usable = events && events->size && events->get;
  const uint32_t count = usable ? events->size(events) : 0;
  for (int p = 0; p < kaltro::kNumParams; ++p) points[p] = {events, count, 0, static_cast<clap_id>(p), false};
}
