// Texts a user may type into a host's field for a parameter, and what the
// plug-in forms that read them back make of each: a number, pinned into
// [0, 1], or a refusal.
#pragma once

namespace kaltro_test {

struct TypedValueText {
  const char* text;
  bool accepted;
  double value;
};

inline constexpr TypedValueText kTypedValueTexts[] = {
    {"0.5", true, 0.5},    {"0.699999", true, 0.699999}, {" 0.25 ", true, 0.25}, {"+0.75", true, 0.75},
    {"1", true, 1.0},      {".5", true, 0.5},            {"1.5", true, 1.0},     {"-3", true, 0.0},
    {"1e-3", true, 0.001}, {"", false, 0},               {"abc", false, 0},      {"0.5x", false, 0},
    {"nan", false, 0},     {"inf", false, 0},            {"1e999", false, 0},    {"0,5", false, 0},
};

}  // namespace kaltro_test
