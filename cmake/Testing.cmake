# GoogleTest for every build, and kaltro_add_gtest() to register a test
# program: natively and in the aarch64 build (under qemu-user) test by test,
# in the Windows builds as one program run under wine (registered only when
# wine, or qemu-aarch64, is found).

if(CMAKE_CROSSCOMPILING)
  # Debian ships GoogleTest's sources; build them with the cross compiler.
  set(KALTRO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KALTRO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

if(CMAKE_CROSSCOMPILING AND WIN32 AND NOT KALTRO_WINE_RUN)
  message(STATUS "wine not found: the Windows tests are built but not registered")
elseif(NOT KALTRO_TARGET_RUNS)
  message(STATUS "qemu-aarch64 not found: the tests are built but not registered")
endif()
# What a test program puts before a built file's path (cmake/Wine.cmake).
set(KALTRO_TEST_ROOT "${KALTRO_TARGET_ROOT}")

function(kaltro_add_gtest target)
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  if(NOT WIN32 AND KALTRO_TARGET_RUNS)
    # Under qemu-user the listing of the tests runs through it too.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30)
  elseif(KALTRO_WINE_RUN)
    add_test(NAME ${target} COMMAND ${KALTRO_WINE_RUN} $<TARGET_FILE:${target}>)
    # The first test to run may also make the wine prefix.
    set_tests_properties(${target} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# kaltro_foreign_fixture(target): a test binary that stands for one from
# elsewhere, built without our sanitizers so that its faults are its own.
function(kaltro_foreign_fixture target)
  if(KALTRO_SANITIZE OR KALTRO_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# The exit statuses (an extended regex) of a host tool after a plug-in
# crashed: its own, or, where a sanitizer's report of the fault follows the
# tool's, the sanitizer's.
if(KALTRO_SANITIZE)
  set(KALTRO_PLUGIN_CRASH_STATUS "1|3")
elseif(KALTRO_SANITIZE_THREAD)
  set(KALTRO_PLUGIN_CRASH_STATUS "3|66")
else()
  set(KALTRO_PLUGIN_CRASH_STATUS 3)
endif()

# kaltro_third_party_dir(VAR FORMAT DIR): the cache path
# KALTRO_THIRD_PARTY_<FORMAT>_DIR, by default DIR, where Debian's
# zam-plugins installs that format; VAR is it where the folder exists and
# this build runs Linux plug-ins, else "-" (not tested).
function(kaltro_third_party_dir var format dir)
  set(KALTRO_THIRD_PARTY_${format}_DIR ${dir} CACHE PATH "A folder of third-party ${format} plug-ins (Debian zam-plugins)")
  if(IS_DIRECTORY ${KALTRO_THIRD_PARTY_${format}_DIR} AND NOT CMAKE_CROSSCOMPILING)
    set(${var} ${KALTRO_THIRD_PARTY_${format}_DIR} PARENT_SCOPE)
  elseif(KALTRO_EMULATED)
    set(${var} - PARENT_SCOPE)
    message(STATUS "The third-party ${format} plug-ins are for this machine's processor, not this build's: not tested")
  else()
    set(${var} - PARENT_SCOPE)
    message(STATUS "No third-party ${format} plug-ins at ${KALTRO_THIRD_PARTY_${format}_DIR}: not tested")
  endif()
endfunction()

# What the binaries' tables are read with.
if(WIN32)
  find_program(KALTRO_OBJDUMP NAMES ${KALTRO_MINGW_TRIPLE}-objdump objdump REQUIRED)
  set(KALTRO_TABLE_TOOL ${KALTRO_OBJDUMP})
else()
  find_program(KALTRO_NM NAMES ${CMAKE_LIBRARY_ARCHITECTURE}-nm nm REQUIRED)
  set(KALTRO_TABLE_TOOL ${KALTRO_NM})
endif()

# The options of tests/support/check_hardening.sh for this build's binaries:
# none where the build is not hardened, and then nothing is checked. The
# Linux builds need devscripts' hardening-check.
set(KALTRO_HARDENING_CHECK "")
if(KALTRO_HARDENING AND WIN32)
  set(KALTRO_HARDENING_CHECK --objdump=${KALTRO_OBJDUMP})
elseif(KALTRO_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(KALTRO_HARDENING_CHECK_PROGRAM hardening-check)
  if(KALTRO_HARDENING_CHECK_PROGRAM)
    set(KALTRO_HARDENING_CHECK --objdump=${CMAKE_OBJDUMP} --strip=${CMAKE_STRIP}
      --hardening-check=${KALTRO_HARDENING_CHECK_PROGRAM} --fortified=$<BOOL:${KALTRO_HARDENING_FORTIFIED}>)
  else()
    message(STATUS "hardening-check not found (Debian: devscripts): the binaries' hardening is not checked")
  endif()
endif()

# kaltro_binary_tables_test(NAME TARGET EXPORT... [UNCHECKED_CALLS CALL...]):
# what a host's loader sees of the plug-in binary TARGET: exactly the
# exports EXPORT..., on Windows only system DLLs imported (the compiler
# runtime is linked in), and its hardening. CALL... are the libc calls an
# ELF binary makes only unchecked, where fortify cannot see a size.
function(kaltro_binary_tables_test name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "UNCHECKED_CALLS")
  set(hardening ${KALTRO_HARDENING_CHECK})
  if(hardening AND NOT WIN32 AND arg_UNCHECKED_CALLS)
    list(JOIN arg_UNCHECKED_CALLS , calls)
    list(APPEND hardening --unchecked-calls=${calls})
  endif()
  add_test(NAME ${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/check_binary_tables.sh ${hardening} ${KALTRO_TABLE_TOOL}
      $<TARGET_FILE:${target}> ${arg_UNPARSED_ARGUMENTS})
endfunction()
