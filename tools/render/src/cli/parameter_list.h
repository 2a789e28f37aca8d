// kaltro-render --list: a plug-in's parameters as a table, one row each.
#pragma once

#include <string>
#include <vector>

#include "formats/render_plugin.h"

namespace render {

// Columns of the number (headed numberName: "index", "id", "port"), the
// name (with an LV2 port's symbol), the default and the text at each of
// kListedValues; a value the plug-in tells nothing of shows as "-".
std::string parameterTable(const std::vector<ParamListing>& parameters, const std::string& numberName);

}  // namespace render
