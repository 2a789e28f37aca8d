// A block's input events as a host hands them over: parameter values,
// kept in time order. Once the list has held as many events, adding them
// again allocates nothing, so that a timed block may reuse it.
#pragma once

#include <clap/events.h>

#include <cstddef>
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
  std::size_t size() const { return events_.size(); }
  const clap_event_param_value& operator[](std::size_t index) const { return events_[index]; }

  const clap_input_events* in() const { return &list_; }

 private:
  static uint32_t CLAP_ABI count(const clap_input_events* list);
  static const clap_event_header* CLAP_ABI get(const clap_input_events* list, uint32_t index);

  std::vector<clap_event_param_value> events_;
  clap_input_events list_;
};

}  // namespace claphost
