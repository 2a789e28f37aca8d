// The XML text form of a property list, as preset files and bundle
// registrations are stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ausdk/PropertyList.h"

namespace ausdk {

std::string WritePropertyListXML(const PropertyList& value);

// Reads nothing outside text; anything that is not a well-formed property
// list of the kinds PropertyList holds gives nullopt.
std::optional<PropertyList> ReadPropertyListXML(std::string_view text);

}  // namespace ausdk
