/* The interface header compiles alone, as C. */
#include "vst2/aeffect.h"
