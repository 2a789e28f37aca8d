// A host's event list as one source of points per parameter id below a
// count: each id's value events, in the list's order, each point its time
// and value (bool next(offset, value)). Events of other spaces or types,
// shorter than a value event, or for other ids, and a list that is missing
// its functions are ignored.
#pragma once

#include <clap/events.h>

#include <cstdint>

namespace clapplugin {

struct EventPoints {
  const clap_input_events* events = nullptr;
  uint32_t count = 0;
  uint32_t nextEvent = 0;
  clap_id id = 0;
  bool seen = false;

  bool next(int32_t& offset, double& value);
  // Whether the list held a value event for the id.
  bool given() const { return seen; }
};

void findPoints(const clap_input_events* events, EventPoints* points, uint32_t count);

template <uint32_t kCount>
struct ParameterEvents {
  EventPoints points[kCount];
  // [audio thread, or main thread in a flush] events: the list, or null.
  explicit ParameterEvents(const clap_input_events* events) { findPoints(events, points, kCount); }
};

}  // namespace clapplugin
