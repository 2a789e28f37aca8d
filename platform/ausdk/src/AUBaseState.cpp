// The class-info record of a unit's saved state.
#include <string>

#include "ausdk/AUBase.h"
#include "ausdk/ParameterBlock.h"

namespace ausdk {
namespace {

// These keys are the saved format itself. SaveState writes them and RestoreState looks up all but
// the type, so changing one stops records already saved from being read back in full.
constexpr char kVersionKey[] = "version";
constexpr char kTypeKey[] = "type";
constexpr char kSubtypeKey[] = "subtype";
constexpr char kManufacturerKey[] = "manufacturer";
constexpr char kDataKey[] = "data";
constexpr char kNameKey[] = "name";
constexpr char kElementNameKey[] = "element-name";

// Codes are saved as signed 32-bit integers.
std::int64_t CodeValue(OSType code) { return static_cast<SInt32>(code); }

// True only if the key is present, holds an integer and that integer is the expected one. A
// missing key and a value of another kind both count as a mismatch.
bool HasInteger(const PropertyList& state, const char* key, std::int64_t expected) {
  const PropertyList* value = state.Find(key);
  const std::int64_t* integer = value != nullptr ? value->AsInteger() : nullptr;
  return integer != nullptr && *integer == expected;
}

// Element numbers and scopes are dictionary keys in decimal.
bool ParseNumber(const std::string& key, UInt32& out) {
  // Ten digits are enough for any 32-bit number, and they keep the sum below far from overflowing
  // 64 bits.
  if (key.empty() || key.size() > 10) return false;
  UInt64 value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<UInt64>(c - '0');
  }
  // Ten digits can still be too large: 4294967295 passes and 4294967296 is refused. out is written
  // only on success.
  if (value > 0xFFFFFFFFu) return false;
  out = static_cast<UInt32>(value);
  return true;
}

// { scope: { element: name } }
bool WellFormedElementNames(const PropertyList& names) {
  if (names.kind() != PropertyList::Kind::Dictionary) return false;
  for (const PropertyList& scope : names.Items()) {
    if (scope.kind() != PropertyList::Kind::Dictionary) return false;
    for (const PropertyList& name : scope.Items()) {
      if (name.AsString() == nullptr) return false;
    }
  }
  return true;
}

}  // namespace

// Builds a record that RestoreState accepts on a unit with the same subtype and manufacturer.
// Parameter values go into one binary block, while names are stored as text beside it.
PropertyList AUBase::SaveState() {
  const AudioComponentDescription& description = GetComponentDescription();
  PropertyList state = PropertyList::Dictionary();
  state.Set(kVersionKey, PropertyList::Integer(0));
  state.Set(kTypeKey, PropertyList::Integer(CodeValue(description.componentType)));
  state.Set(kSubtypeKey, PropertyList::Integer(CodeValue(description.componentSubType)));
  state.Set(kManufacturerKey, PropertyList::Integer(CodeValue(description.componentManufacturer)));

  std::vector<SavedParameterGroup> groups;
  PropertyList elementNames = PropertyList::Dictionary();
  // The scope order here, with elements ascending inside each scope, is also the order of the
  // groups in the block.
  for (const AUScope* scope : {&mGlobals, &mInputs, &mOutputs}) {
    PropertyList names = PropertyList::Dictionary();
    for (AudioUnitElement e = 0; e < scope->GetNumberOfElements(); ++e) {
      const AUElement* element = scope->GetElement(e);
      if (element->GetNumberOfParameters() > 0) {
        SavedParameterGroup group{scope->GetScope(), e, {}};
        // Parameter IDs are taken to run from 0 without gaps, so the count alone lists them.
        for (AudioUnitParameterID id = 0; id < element->GetNumberOfParameters(); ++id) {
          group.parameters.push_back({id, element->GetParameter(id)});
        }
        groups.push_back(std::move(group));
      }
      // Unnamed elements are left out, so restoring the record leaves their current names alone.
      // An input element 0 named Voice is saved as { 1: { 0: Voice } }, 1 being the input scope.
      if (!element->GetName().empty()) names.Set(std::to_string(e), PropertyList::String(element->GetName()));
    }
    if (!names.Items().empty()) elementNames.Set(std::to_string(scope->GetScope()), std::move(names));
  }
  state.Set(kDataKey, PropertyList::Data(WriteParameterBlock(groups)));
  state.Set(kNameKey, PropertyList::String(mPresetName));
  if (!elementNames.Items().empty()) state.Set(kElementNameKey, std::move(elementNames));
  return state;
}

// Reads a record laid out as SaveState writes it. The version must be 0, the two codes must match
// this unit and the data block must be present; both kinds of name are optional.
OSStatus AUBase::RestoreState(const PropertyList& state) {
  // The type is not compared: a state saved by the same unit registered as
  // another kind of unit still belongs to it.
  const AudioComponentDescription& description = GetComponentDescription();
  if (!HasInteger(state, kVersionKey, 0) ||
      !HasInteger(state, kSubtypeKey, CodeValue(description.componentSubType)) ||
      !HasInteger(state, kManufacturerKey, CodeValue(description.componentManufacturer))) {
    return kAudioUnitErr_InvalidPropertyValue;
  }

  // Everything is checked before anything is set.
  const PropertyList* data = state.Find(kDataKey);
  if (data == nullptr || data->AsData() == nullptr) return kAudioUnitErr_InvalidPropertyValue;
  // Yields nothing if the block is cut short or a count runs past its end. An empty block is valid
  // and gives no groups.
  const std::optional<std::vector<SavedParameterGroup>> groups = ReadParameterBlock(*data->AsData());
  if (!groups) return kAudioUnitErr_InvalidPropertyValue;
  const PropertyList* name = state.Find(kNameKey);
  // An absent name is accepted and keeps the current preset name, but a name that is not a string
  // makes the record invalid.
  if (name != nullptr && name->AsString() == nullptr) return kAudioUnitErr_InvalidPropertyValue;
  const PropertyList* elementNames = state.Find(kElementNameKey);
  if (elementNames != nullptr && !WellFormedElementNames(*elementNames)) return kAudioUnitErr_InvalidPropertyValue;

  for (const SavedParameterGroup& group : *groups) {
    AUScope* scope = GetScope(group.scope);
    if (scope == nullptr) return kAudioUnitErr_InvalidScope;
    AUElement* element = scope->GetElement(group.element);
    if (element == nullptr) break;  // saved by a unit with more elements: the rest is not ours
    for (const SavedParameter& p : group.parameters) {
      if (!element->HasParameter(p.id)) return kAudioUnitErr_InvalidParameter;
      element->SetParameter(p.id, p.value);
    }
  }

  if (name != nullptr) mPresetName = *name->AsString();
  if (elementNames != nullptr) {
    for (std::size_t s = 0; s < elementNames->Keys().size(); ++s) {
      UInt32 scopeID = 0;
      // Names are only labels, so a key that is no number or no scope of this unit is skipped and
      // the restore goes on. The scope is tested here because it is dereferenced below.
      if (!ParseNumber(elementNames->Keys()[s], scopeID) || GetScope(scopeID) == nullptr) continue;
      const PropertyList& names = elementNames->Items()[s];
      for (std::size_t e = 0; e < names.Keys().size(); ++e) {
        UInt32 elementID = 0;
        if (!ParseNumber(names.Keys()[e], elementID)) continue;
        if (AUElement* element = GetScope(scopeID)->GetElement(elementID)) element->SetName(*names.Items()[e].AsString());
      }
    }
  }
  return noErr;
}

}  // namespace ausdk
