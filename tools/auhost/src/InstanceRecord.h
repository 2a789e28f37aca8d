// Instance records as this host makes them. Once the host has installed
// plug-in crash reports, a record's entry is one that marks each call into
// the unit as a plug-in call, so that a crash report names the unit's
// binary and the call it crashed in.
#pragma once

#include "auhost/ComponentBundle.h"

namespace auhost {

// Without crash reports, the plain record any host makes, with the unit's
// own entry in it; callers may free that one with delete.
ComponentInstanceRecord* NewInstanceRecord(const AudioComponentRegistration& component);
void DeleteInstanceRecord(ComponentInstanceRecord* instance);

}  // namespace auhost
