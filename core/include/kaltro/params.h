// The three user parameters, as data both plug-in forms read.
#pragma once

namespace kaltro {

enum ParamIndex : int { kParamA = 0, kParamB = 1, kParamC = 2 };
inline constexpr int kNumParams = 3;

inline constexpr const char* kParameterAName = "Freq";
inline constexpr const char* kParameterBName = "Reso";
inline constexpr const char* kParameterCName = "Output";

// Values are normalised floats; the effect never stores them in another unit.
struct ParamInfo {
  const char* identifier;
  const char* name;
  float minValue;
  float maxValue;
  float defaultValue;
  const char* label;
};

inline constexpr ParamInfo kParamTable[kNumParams] = {
    {"kParamA", kParameterAName, 0.0f, 1.0f, 0.5f, ""},
    {"kParamB", kParameterBName, 0.0f, 1.0f, 0.5f, ""},
    {"kParamC", kParameterCName, 0.0f, 1.0f, 1.0f, ""},
};

inline constexpr bool isParamIndex(int index) { return index >= 0 && index < kNumParams; }

}  // namespace kaltro
