# The fuzz build (clang): KALTRO_FUZZ adds libFuzzer's coverage
# instrumentation to everything it compiles, on top of AddressSanitizer and
# UndefinedBehaviorSanitizer (KALTRO_SANITIZE), and builds tests/fuzz.
#
# kaltro_add_fuzzer(name SOURCES files... [LIBRARIES libs...]): a fuzz
# target with its seed corpus in tests/fuzz/corpus/<name>, registered as two
# tests: <name>_corpus runs every corpus file once (the regression inputs),
# <name> fuzzes for KALTRO_FUZZ_SECONDS from the corpus with KALTRO_FUZZ_SEED; what it finds lands
# in the build tree (fuzz/<name>), a crashing input in fuzz/<name>-crash-*.
option(KALTRO_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(KALTRO_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz test fuzzes for")
# A fixed seed makes a run the same sequence of inputs every time, so CI
# repeats a prefix of what a longer run here went through instead of
# trying something new on every submission; change it to explore.
set(KALTRO_FUZZ_SEED 1 CACHE STRING "libFuzzer's random seed for the fuzz tests")

if(KALTRO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KALTRO_FUZZ needs clang (libFuzzer)")
  endif()
  if(NOT KALTRO_SANITIZE)
    message(FATAL_ERROR "KALTRO_FUZZ goes with KALTRO_SANITIZE")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(kaltro_fuzzers)
endif()

function(kaltro_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  add_dependencies(kaltro_fuzzers ${name})

  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(found ${CMAKE_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${found})
  add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 ${corpus})
  # New inputs go to the first directory, the build tree's; the tree's
  # corpus is only read.
  add_test(NAME ${name}
    COMMAND ${name} -seed=${KALTRO_FUZZ_SEED} -max_total_time=${KALTRO_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/${name}- ${found} ${corpus})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
