# Wine, in the Windows builds: it runs the programs a build makes for
# Windows on this machine, the tests and the tools a build runs on what it
# made (kaltro-vst3-moduleinfo), in a prefix made on first use.
if(CMAKE_CROSSCOMPILING AND WIN32)
  find_program(KALTRO_WINE NAMES wine)
  set(KALTRO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH
      "Wine prefix for the Windows programs run here, made on first use; one prefix can serve both Windows builds")
  if(KALTRO_WINE)
    set(KALTRO_WINE_RUN ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh ${KALTRO_WINE_PREFIX} ${KALTRO_WINE})
  endif()
  # What a program of this build puts before a path on this machine: wine's
  # drive Z: is the Linux root.
  set(KALTRO_TARGET_ROOT "Z:")
else()
  set(KALTRO_TARGET_ROOT "")
endif()
