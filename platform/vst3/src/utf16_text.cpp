/*
 * Converts texts between 8-bit characters and UTF-16 units within a given capacity.
 */
#include "vst3/utf16_text.h"

namespace vst3 {

void toUtf16(const char* text, int16_t* out, int32_t capacity) {
  if (!out || capacity <= 0) return;
  int32_t n = 0;
  // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 instead of sign-extending it
  // to 0xFFE9.
  if (text)
    for (; n < capacity - 1 && text[n]; ++n) out[n] = static_cast<int16_t>(static_cast<unsigned char>(text[n]));
  out[n] = 0;
}

bool fromUtf16Ascii(const int16_t* text, int32_t capacity, char* out) {
  if (!out || capacity <= 0) return false;
  out[0] = 0;
  if (!text) return false;
  for (int32_t i = 0; i < capacity; ++i) {
    const uint16_t unit = static_cast<uint16_t>(text[i]);
    if (unit == 0) {
      out[i] = 0;
      return true;
    }
    if (unit > 0x7F) break;
    out[i] = static_cast<char>(unit);
  }
  // Discards the characters copied before the failure.
  out[0] = 0;
  return false;
}

}  // namespace vst3
