// Bounded text helpers for the texts a plug-in writes into host buffers.
#pragma once

#include <cstdint>

// Copies at most maxLen characters of source and a terminator: writes at
// most maxLen + 1 bytes. A null source writes the empty text.
void vst_strncpy(char* destination, const char* source, int32_t maxLen);

// Formats value in at most maxLen characters and a terminator: a minus sign
// for negatives, the integer digits, a point and as many fraction digits as
// fill the text (up to 63 characters, whatever maxLen allows beyond), truncated
// rather than rounded (0.7f shows as 0.699999 in 8).
// Values whose integer digits do not fit show "Huge" or "-Huge"; infinities
// "Inf" or "-Inf"; NaN "NaN" (each cut to maxLen).
void float2string(float value, char* text, int32_t maxLen);
