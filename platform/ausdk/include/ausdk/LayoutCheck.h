/* Compile-time proof of the interface records' layout, in C and in C++.
 * The Audio Unit form is an x86-64 bundle only, so there is one table:
 * the 64-bit one. */
#ifndef AUSDK_LAYOUT_CHECK_H
#define AUSDK_LAYOUT_CHECK_H

#ifdef __cplusplus
#define AUSDK_LAYOUT(condition) static_assert(condition, #condition)
#else
#define AUSDK_LAYOUT(condition) _Static_assert(condition, #condition)
#endif

AUSDK_LAYOUT(sizeof(void*) == 8);

#endif
