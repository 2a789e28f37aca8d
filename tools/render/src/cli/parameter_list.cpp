/*
 * Lays out parameter listings as text: all cells are gathered as strings first, since a column's
 * width is known only once every row exists, and then padded into lines.
 */
#include "cli/parameter_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {
namespace {

std::string valueText(float value) {
  // NaN marks a default that is not known.
  if (std::isnan(value)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string shown(const std::string& text) { return text.empty() ? "-" : text; }

}  // namespace

std::string parameterTable(const std::vector<ParamListing>& parameters, const std::string& numberName) {
  std::vector<std::vector<std::string>> rows = {{numberName, "name", "default"}};
  for (float v : kListedValues) rows[0].push_back("at " + valueText(v));
  for (const ParamListing& p : parameters) {
    const std::string symbol = p.name.symbol.empty() ? "" : " (" + p.name.symbol + ")";
    std::vector<std::string> row = {std::to_string(p.name.number), shown(p.name.name) + symbol,
                                    valueText(p.defaultValue)};
    for (const std::string& text : p.texts) row.push_back(shown(text));
    rows.push_back(std::move(row));
  }
  // Sized from the heading, so no row may have more cells than it: a listing's texts must not
  // outnumber kListedValues.
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string table;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Under "default" (7 wide) the cell "0.5" gets 7 - 3 + 2 = 6 spaces; the last column gets
      // none, so lines carry no padding at the end.
      if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size() + 2, ' ');
    }
    table += line + "\n";
  }
  return table;
}

}  // namespace render
