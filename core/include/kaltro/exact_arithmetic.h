// Refuses to compile the core where double arithmetic would not be IEEE
// double as written: the sound is defined to the bit.
#pragma once

#include <cfloat>

#if defined(__FAST_MATH__)
#error "Kaltro's core must not be built with fast-math"
#endif

#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "Kaltro's core needs SSE2 double arithmetic on i386 (-msse2 -mfpmath=sse), not x87"
#endif

// MMX registers are the x87's, which the C library's sin and pow may compute on.
#if defined(__i386__) && defined(__MMX__)
#error "Kaltro's core needs MMX off on i386 (-mno-mmx): the pair types would use the x87's registers"
#endif

static_assert(FLT_EVAL_METHOD == 0, "float and double expressions must be evaluated in their own type");
