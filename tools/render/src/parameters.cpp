/*
 * Turns the parameter keys of the command line into the plug-in's indices. resolveParams reads the
 * names from the effect once, then looks up the fixed settings and after them the ramps, and
 * appends each to its list in resolved. It stops at the first key that fails, with what came
 * before it still in resolved, so the lists are complete only when it returns true.
 */
#include "parameters.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace render {
namespace {

std::string trimmed(const std::string& text) {
  // Takes an unsigned char because std::isspace is undefined for negative values, which a plain
  // char above 127 can become.
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
  // The search from the back stops at begin, so a text of spaces alone gives an empty range and
  // not a reversed one.
  auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
  return std::string(begin, end);
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first, as std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

class ParamNames {
 public:
  explicit ParamNames(vsthost::HostedEffect& effect) {
    for (int32_t i = 0; i < effect.record().numParams; ++i) names_.push_back(trimmed(effect.text(effGetParamName, i)));
  }

  bool find(const ParamKey& key, int& index, std::string& error) const {
    if (key.index) {
      if (*key.index < static_cast<int>(names_.size())) {
        index = *key.index;
        return true;
      }
      error = "parameter index " + key.text + " is out of range" + listing();
      return false;
    }
    // Case is ignored only if no name matches exactly. With parameters "Gain" and "gain", the key
    // "gain" finds the second, while "GAIN" matches both and is ambiguous. Two names that are
    // exactly alike can be told apart only by index.
    std::vector<int> matches = matching(key.text, false);
    if (matches.empty()) matches = matching(key.text, true);
    if (matches.size() == 1) {
      index = matches[0];
      return true;
    }
    error = matches.empty() ? "unknown parameter '" + key.text + "'" + listing()
                            : "parameter name '" + key.text + "' is ambiguous: give its index" + listing();
    return false;
  }

 // Takes an index that find has given; the range is not checked again.
 const std::string& name(int index) const { return names_[static_cast<size_t>(index)]; }

 private:
  std::vector<int> matching(const std::string& name, bool ignoreCase) const {
    std::vector<int> found;
    for (size_t i = 0; i < names_.size(); ++i) {
      if (ignoreCase ? equalIgnoringCase(names_[i], name) : names_[i] == name) found.push_back(static_cast<int>(i));
    }
    return found;
  }

  // Starts with its own punctuation, so that it can be appended directly to a message.
  std::string listing() const {
    if (names_.empty()) return ": the plug-in has no parameters";
    std::string text = "; the plug-in's parameters are:";
    for (size_t i = 0; i < names_.size(); ++i) text += "\n  " + std::to_string(i) + "  " + names_[i];
    return text;
  }

  std::vector<std::string> names_;
};

}  // namespace

bool resolveParams(vsthost::HostedEffect& effect, const Options& options, ResolvedParams& resolved,
                   std::string& error) {
  const ParamNames names(effect);
  std::set<int> seen;
  // Compares indices and not the keys as typed, and serves settings and ramps alike: if "Gain" is
  // parameter 0, setting it by name and ramping it as 0 is an error.
  const auto claim = [&](const ParamKey& key, int& index) {
    if (!names.find(key, index, error)) return false;
    if (!seen.insert(index).second) {
      error = "parameter " + std::to_string(index) + " (" + names.name(index) + ") is set more than once";
      return false;
    }
    return true;
  };
  for (const ParamSetting& setting : options.params) {
    int index = 0;
    if (!claim(setting.key, index)) return false;
    resolved.fixed.push_back({index, setting.value});
  }
  for (const ParamRamp& ramp : options.ramps) {
    int index = 0;
    if (!claim(ramp.key, index)) return false;
    resolved.ramps.push_back({index, ramp.from, ramp.to});
  }
  return true;
}

}  // namespace render
