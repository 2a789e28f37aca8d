// A block's input events as a host hands them over: parameter values,
// kept in time order. Once the list has held as many events, adding them
// again allocates nothing, so that a timed block may reuse it.
#pragma once

#include <clap/events.h>

#include <vector>

namespace claphost {

class EventList {
 public:
  EventList();
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  void clear() { events_.clear(); }
  // A value for the parameter from frame time on; after the events already
  // at that time. cookie is the one the parameter's info gave.
  void value(uint32_t time, clap_id id, double value, void* cookie = nullptr);
  // The value for the parameter from the block's first frame on: it takes
  // the place of one given so for id before, without allocating then.
  void valueFromStart(clap_id id, double value, void* cookie = nullptr);

  const clap_input_events* in() const { return &list_; }

 private:
  static uint32_t CLAP_ABI count(const clap_input_events* list);
  static const clap_event_header* CLAP_ABI get(const clap_input_events* list, uint32_t index);

  std::vector<clap_event_param_value> events_;
  clap_input_events list_;
};

}  // namespace claphost
