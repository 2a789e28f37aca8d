/*
 * Keeps parameter changes sorted by time and lets a plug-in read them through CLAP's input event
 * list. The plug-in calls count and get, which find their way back to the object through the
 * list's ctx pointer.
 */
#include "claphost/event_list.h"

#include <algorithm>

namespace claphost {

EventList::EventList() : list_{this, count, get} {}

void EventList::value(uint32_t time, clap_id id, double value, void* cookie) {
  clap_event_param_value e{};
  e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  e.param_id = id;
  e.cookie = cookie;
  // Not for one note, port, channel or key: for the whole plug-in.
  e.note_id = -1;
  e.port_index = -1;
  e.channel = -1;
  e.key = -1;
  e.value = value;
  // The first event strictly later than time, so events at equal times keep the order they were
  // added in.
  const auto later =
      std::upper_bound(events_.begin(), events_.end(), time,
                       [](uint32_t t, const clap_event_param_value& other) { return t < other.header.time; });
  events_.insert(later, e);
}

// Replaces the value of an event already at time 0, keeping its old cookie; later events for the
// same parameter stay.
void EventList::valueFromStart(clap_id id, double value, void* cookie) {
  for (clap_event_param_value& e : events_) {
    if (e.header.time == 0 && e.param_id == id) {
      e.value = value;
      return;
    }
  }
  this->value(0, id, value, cookie);
}

uint32_t CLAP_ABI EventList::count(const clap_input_events* list) {
  return static_cast<uint32_t>(static_cast<const EventList*>(list->ctx)->events_.size());
}

const clap_event_header* CLAP_ABI EventList::get(const clap_input_events* list, uint32_t index) {
  const auto& events = static_cast<const EventList*>(list->ctx)->events_;
  return index < events.size() ? &events[index].header : nullptr;
}

}  // namespace claphost
