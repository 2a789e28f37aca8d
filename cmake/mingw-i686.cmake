# Windows i386, cross-compiled with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KALTRO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Double arithmetic must be double: SSE2, never the x87's extended registers,
# or the i386 build would round differently from every other build. And no
# MMX: its registers are the x87's, which mingw-w64's sin and pow compute on,
# and GCC would pass the 8-byte pair types (two floats, two noise states) in
# them when a call is not inlined, leaving the x87 unusable after. Without
# MMX those go in memory, which GCC warns changes the ABI; every part of the
# build is compiled alike, so the warning is off.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mno-mmx -Wno-psabi")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mno-mmx -Wno-psabi")
