/*
 * Answers the version selector, refuses any other selector, and defines the class's shared mutex.
 */
#include "ausdk/ComponentBase.h"

namespace ausdk {

std::mutex ComponentBase::sComponentOpenMutex;

OSStatus ComponentBase::ComponentEntryDispatch(const ComponentCall& call) {
  if (call.selector == kComponentVersionSelect) return Version();
  return badComponentSelector;
}

}  // namespace ausdk
