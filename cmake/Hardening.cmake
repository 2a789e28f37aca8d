# Hardening of everything the builds compile and link, so that the binaries
# a host loads carry it. None of it changes an arithmetic operation: the
# optimisation level and -ffp-contract=off stay as cmake/ExactArithmetic.cmake
# sets them.
#
# Linux (ELF) builds get Debian's usual hardening, what dpkg-buildflags gives
# with DEB_BUILD_MAINT_OPTIONS=hardening=+all: stack canaries, stack-clash
# probes, control-flow marks, checked libc calls where the compiler knows a
# size, relocations made read-only once loaded with every symbol bound at
# load, and executables built as PIE. The flags are stated here rather than
# asked of dpkg-buildflags at configure time, which would tie the build to
# dpkg-dev and bring -O2 -g and -ffile-prefix-map with them, to be filtered
# out again. So that they cannot drift from Debian's, tests/hardening checks
# them against `dpkg-buildflags --get` where it is installed. Debian 12's
# dpkg gives the flags below except the stack-clash and control-flow ones,
# which later releases of dpkg add (its "stackclash" and "branch" features)
# and which this compiler supports; they are here already.
#
# Windows builds: mingw-w64's linker marks a DLL or program for ASLR and DEP
# (64-bit: high-entropy ASLR too) by default since binutils 2.36; the flags
# say so for older linkers as well.
#
# tests/support/check_hardening.sh checks the marks these leave in the built
# binaries.
option(KALTRO_HARDENING "Harden the binaries (off only to measure what the hardening costs: bench/compare_hardening.sh)" ON)

# The flags, for the tests to compare with Debian's, and whether the checked
# libc calls are on (a generator expression).
set(KALTRO_HARDENING_COMPILE_OPTIONS "")
set(KALTRO_HARDENING_DEFINITIONS "")
set(KALTRO_HARDENING_LINK_OPTIONS "")
set(KALTRO_HARDENING_FORTIFIED 0)
if(NOT KALTRO_HARDENING)
  return()
endif()

if(WIN32)
  set(KALTRO_HARDENING_LINK_OPTIONS -Wl,--dynamicbase -Wl,--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    list(APPEND KALTRO_HARDENING_LINK_OPTIONS -Wl,--high-entropy-va)
  endif()
  add_link_options(${KALTRO_HARDENING_LINK_OPTIONS})
  return()
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(KALTRO_HARDENING_COMPILE_OPTIONS -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
# Indirect-branch targets marked by the processor's own instructions.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
  list(APPEND KALTRO_HARDENING_COMPILE_OPTIONS -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  list(APPEND KALTRO_HARDENING_COMPILE_OPTIONS -mbranch-protection=standard)
endif()
add_compile_options(${KALTRO_HARDENING_COMPILE_OPTIONS})

set(KALTRO_HARDENING_LINK_OPTIONS -Wl,-z,relro -Wl,-z,now)
add_link_options(${KALTRO_HARDENING_LINK_OPTIONS})

# Executables as PIE (Debian's compilers make them so by default; said here
# for any other): CMake then compiles them with -fPIE and links them with
# -pie, and compiles static libraries with -fPIC, as the plug-ins' are
# already.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# _FORTIFY_SOURCE checks only what optimisation lets the compiler see, and
# not in the sanitizer builds: there the checked libc calls would bypass the
# sanitizers' own interceptors, which check more. Flags that set it already
# (a packager's) are left to decide.
if("${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  set(KALTRO_HARDENING_FORTIFIED 1)
elseif(NOT (KALTRO_SANITIZE OR KALTRO_SANITIZE_THREAD))
  set(KALTRO_HARDENING_DEFINITIONS _FORTIFY_SOURCE=2)
  set(KALTRO_HARDENING_FORTIFIED "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_definitions($<${KALTRO_HARDENING_FORTIFIED}:${KALTRO_HARDENING_DEFINITIONS}>)
endif()
