/*
 * Matches the parameters named on the command line to the numbers the plug-in gives them.
 * resolveParams builds a ParamNames from the plug-in's list, looks up each fixed setting and then
 * each ramp in it, and writes the numbers and values to resolved. It stops at the first key that
 * is unknown, ambiguous or already used, with the reason in error.
 */
#include "cli/parameters.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace render {
namespace {

std::string trimmed(const std::string& text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
  // The backward search stops at begin, so text of nothing but spaces gives an empty string.
  auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
  return std::string(begin, end);
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  // Sizes are compared first because std::equal reads as many characters of b as a has. The
  // unsigned char parameters matter: tolower is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Keeps the plug-in's order, so a position here is also one in the list passed in.
class ParamNames {
 public:
  explicit ParamNames(const std::vector<ParamName>& parameters) {
    for (const ParamName& p : parameters) params_.push_back({p.number, trimmed(p.name), p.symbol});
  }

  // The position in the list of the parameter key names.
  bool find(const ParamKey& key, size_t& position, std::string& error) const {
    // A bare number is looked up among the numbers alone, so a parameter whose name is "12" is not
    // found by that name.
    if (key.index) {
      for (size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].number == *key.index) {
          position = i;
          return true;
        }
      }
      error = "there is no parameter " + key.text + listing();
      return false;
    }
    std::vector<size_t> matches = matching(key.text, false);
    // Case is ignored only when nothing matches exactly: with "Gain" and "GAIN" present, "Gain"
    // finds the first, while "gain" matches both and is ambiguous.
    if (matches.empty()) matches = matching(key.text, true);
    if (matches.size() == 1) {
      position = matches[0];
      return true;
    }
    error = matches.empty() ? "unknown parameter '" + key.text + "'" + listing()
                            : "parameter name '" + key.text + "' is ambiguous: give its number" + listing();
    return false;
  }

  const ParamName& at(size_t position) const { return params_[position]; }

 private:
  std::vector<size_t> matching(const std::string& name, bool ignoreCase) const {
    const auto named = [&](const std::string& own) {
      // Empty names and symbols never match.
      return !own.empty() && (ignoreCase ? equalIgnoringCase(own, name) : own == name);
    };
    std::vector<size_t> found;
    for (size_t i = 0; i < params_.size(); ++i) {
      // One test for both, so a parameter whose name and symbol are equal counts once and is not
      // ambiguous with itself.
      if (named(params_[i].name) || named(params_[i].symbol)) found.push_back(i);
    }
    return found;
  }

  std::string listing() const {
    if (params_.empty()) return ": the plug-in has no parameters";
    std::string text = "; the plug-in's parameters are:";
    for (const ParamName& p : params_) {
      text += "\n  " + std::to_string(p.number) + "  " + p.name + (p.symbol.empty() ? "" : " (" + p.symbol + ")");
    }
    return text;
  }

  std::vector<ParamName> params_;
};

}  // namespace

// On failure resolved may already hold the settings before the bad one.
bool resolveParams(const std::vector<ParamName>& parameters, const Options& options, ResolvedParams& resolved,
                   std::string& error) {
  const ParamNames names(parameters);
  // Holds positions rather than keys, shared by both loops, so "--param 0=1" and "--ramp Gain=0:1"
  // collide if Gain is number 0.
  std::set<size_t> seen;
  const auto claim = [&](const ParamKey& key, int& number) {
    size_t position = 0;
    if (!names.find(key, position, error)) return false;
    const ParamName& p = names.at(position);
    if (!seen.insert(position).second) {
      error = "parameter " + std::to_string(p.number) + " (" + p.name + ") is set more than once";
      return false;
    }
    number = p.number;
    return true;
  };
  for (const ParamSetting& setting : options.params) {
    int number = 0;
    if (!claim(setting.key, number)) return false;
    resolved.fixed.push_back({number, setting.value});
  }
  for (const ParamRamp& ramp : options.ramps) {
    int number = 0;
    if (!claim(ramp.key, number)) return false;
    resolved.ramps.push_back({number, ramp.from, ramp.to});
  }
  return true;
}

}  // namespace render
