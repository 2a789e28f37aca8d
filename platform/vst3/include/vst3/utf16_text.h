// The interface's texts are UTF-16; ours are ASCII.
#pragma once

#include <cstdint>

namespace vst3 {

// Writes text into out as UTF-16, cut to capacity - 1 units and terminated.
// A null text writes the empty text.
void toUtf16(const char* text, int16_t* out, int32_t capacity);

// Reads a terminated UTF-16 text of at most capacity units (the terminator
// included) into out, which holds capacity chars. False, with out empty,
// when a unit is not ASCII or no terminator comes within capacity.
bool fromUtf16Ascii(const int16_t* text, int32_t capacity, char* out);

}  // namespace vst3
