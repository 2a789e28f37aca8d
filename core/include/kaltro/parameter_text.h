// The texts of a parameter value in every form: the display a host shows
// (the raw normalised value, as the VST 2 form has always shown it) and the
// value a user's typed text gives.
#pragma once

#include <cstdint>

namespace kaltro {

// A display's length: a VST 2 parameter text's, which every form shows.
inline constexpr int kParameterTextLength = 8;
using ParameterText = char[kParameterTextLength + 1];

// Formats value in at most maxLen characters and a terminator: a minus sign
// for negatives, the integer digits, a point and as many fraction digits as
// fill the text (up to 63 characters, whatever maxLen allows beyond),
// truncated rather than rounded (0.7f shows as 0.699999 in 8). Values whose
// integer digits do not fit show "Huge" or "-Huge"; infinities "Inf" or
// "-Inf"; NaN "NaN" (each cut to maxLen). Integer arithmetic only, so every
// build writes the same text. A null text or a negative maxLen writes nothing.
void formatValue(float value, char* text, std::int32_t maxLen);

// [any thread] What a host shows for a value: formatValue in a display's length.
void displayText(float value, ParameterText& text);

// The value a user's text gives, pinned into [0, 1]: a decimal number, with
// spaces around it allowed. False for anything else, or one not finite.
bool valueOfText(const char* text, double& value);

}  // namespace kaltro
