// The bounded copy for the texts a plug-in writes into host buffers.
#pragma once

#include <cstdint>

// Copies at most maxLen characters of source and a terminator: writes at
// most maxLen + 1 bytes. A null source writes the empty text.
void vst_strncpy(char* destination, const char* source, int32_t maxLen);
