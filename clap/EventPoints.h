// A host's event list as the core's block split reads it: one parameter's
// value events, in the list's order.
//
// Besides what kaltro/block_split.h reads: events of other spaces or types,
// shorter than a value event, for ids other than 0, 1, 2, and a list that is
// missing its functions are ignored.
#pragma once

#include <clap/events.h>

#include <cstdint>

#include "kaltro/block_split.h"
#include "kaltro/params.h"

struct EventPoints {
  const clap_input_events* events = nullptr;
  uint32_t count = 0;
  uint32_t nextEvent = 0;
  clap_id id = 0;
  bool seen = false;

  bool next(int32_t& offset, double& value);
  // Whether the list held a value event for the parameter.
  bool given() const { return seen; }
};

// A CLAP value event holds from its time on.
inline constexpr kaltro::PointValue kEventValue = kaltro::PointValue::AppliesFrom;

void pointsOf(const clap_input_events* events, EventPoints (&points)[kaltro::kNumParams]);
