# Windows i386, cross-compiled with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KALTRO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Double arithmetic must be double: SSE2, never the x87's extended registers,
# or the i386 build would round differently from every other build.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
