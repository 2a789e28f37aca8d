// An Audio Unit binary broken in two ways, each reached through its own
// entry name: DataEntry is a data object where the registration names an
// entry function, and CrashingEntry opens and closes but crashes on the
// first property a host reads.
#include "ausdk/AUComponent.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT char DataEntry[64];

// Volatile, so that the compiler cannot see the write goes nowhere.
static int* volatile nowhere = 0;

EXPORT OSStatus CrashingEntry(const ComponentCall* call, AudioComponentInstance instance) {
  (void)instance;
  if (call->selector == kAudioUnitGetPropertySelect) *nowhere = 1;
  return noErr;
}
