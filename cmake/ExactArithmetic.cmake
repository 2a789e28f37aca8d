# Kaltro's sound is defined to the bit: every build does IEEE double
# arithmetic as written. No fused multiply-add, no fast-math, and on i386
# SSE2 rather than x87 (set in the i686 toolchain file; the core refuses to
# compile without it).
foreach(flags CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_C_FLAGS_${CMAKE_BUILD_TYPE} CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE})
  if("${${flags}}" MATCHES "fast-math|-Ofast|-ffp-contract=fast")
    message(FATAL_ERROR "${flags} holds '${${flags}}': Kaltro's arithmetic must stay exact")
  endif()
endforeach()

add_compile_options(-ffp-contract=off -Wall -Wextra)
