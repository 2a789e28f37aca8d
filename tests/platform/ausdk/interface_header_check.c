/* Built, never run: the C interface compiles as C11, and its layout
 * assertions hold there too. */
#include "ausdk/AudioUnitCalls.h"
