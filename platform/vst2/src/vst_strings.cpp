#include "vst2/vst_strings.h"

#include <cstring>

void vst_strncpy(char* destination, const char* source, int32_t maxLen) {
  if (!destination || maxLen < 0) return;
  int32_t n = 0;
  if (source)
    for (; n < maxLen && source[n]; ++n) destination[n] = source[n];
  destination[n] = 0;
}
