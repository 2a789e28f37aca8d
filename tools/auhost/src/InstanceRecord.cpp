/*
 * Allocates and frees the record behind each instance. With crash reports installed, the record's
 * entry is MarkingEntry, which notes the binary and the name of the call and then passes the call
 * to the unit's own entry; otherwise the record holds the unit's entry directly.
 */
#include "InstanceRecord.h"

#include "plugin_guard/crash_report.h"

namespace auhost {
namespace {

struct MarkingRecord {
  // Must stay first: MarkingEntry and DeleteInstanceRecord cast a pointer to this member back to
  // the whole MarkingRecord.
  ComponentInstanceRecord record;  // first: the instance the unit is given
  AudioComponentEntryProc unitEntry;
  const char* binary;  // the registration's, which outlives its instances
};

// The call a host made, by the name it made it under.
const char* CallName(const ComponentCall* call) {
  // A null call is treated as selector 0 and gets the default name.
  switch (call ? call->selector : 0) {
    case kComponentOpenSelect: return "ComponentOpen";
    case kComponentCloseSelect: return "ComponentClose";
    case kComponentVersionSelect: return "GetComponentVersion";
    case kAudioUnitInitializeSelect: return "AudioUnitInitialize";
    case kAudioUnitUninitializeSelect: return "AudioUnitUninitialize";
    case kAudioUnitGetPropertyInfoSelect: return "AudioUnitGetPropertyInfo";
    case kAudioUnitGetPropertySelect: return "AudioUnitGetProperty";
    case kAudioUnitSetPropertySelect: return "AudioUnitSetProperty";
    case kAudioUnitGetParameterSelect: return "AudioUnitGetParameter";
    case kAudioUnitSetParameterSelect: return "AudioUnitSetParameter";
    case kAudioUnitResetSelect: return "AudioUnitReset";
    case kAudioUnitRenderSelect: return "AudioUnitRender";
    case kAudioUnitScheduleParametersSelect: return "AudioUnitScheduleParameters";
    default: return "the unit's entry";
  }
}

OSStatus MarkingEntry(const ComponentCall* call, AudioComponentInstance instance) {
  if (instance == nullptr) return kAudio_ParamError;  // no record, so no unit to hand the call to
  const auto* marking = reinterpret_cast<const MarkingRecord*>(instance);
  // A named local, so the mark lasts until the unit's entry has returned.
  const plugin_guard::PluginCall mark(marking->binary, CallName(call));
  return marking->unitEntry(call, instance);
}

}  // namespace

ComponentInstanceRecord* NewInstanceRecord(const AudioComponentRegistration& component) {
  if (!plugin_guard::crashReportInstalled()) {
    return new ComponentInstanceRecord{component.description, 0, component.entry, nullptr};
  }
  auto* marking = new MarkingRecord{
      {component.description, 0, MarkingEntry, nullptr}, component.entry, component.binary.c_str()};
  return &marking->record;
}

void DeleteInstanceRecord(ComponentInstanceRecord* instance) {
  // The entry tells which type was allocated, so it must not be changed after creation. Crash
  // reports may be installed between creation and deletion, so asking crashReportInstalled again
  // could pick the wrong type to delete.
  if (instance->entry == MarkingEntry) {
    delete reinterpret_cast<MarkingRecord*>(instance);
  } else {
    delete instance;
  }
}

}  // namespace auhost
