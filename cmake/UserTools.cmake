# The tools a user installs (scripts/install.sh --tools, or CMake's install
# of the component "tools"): kaltro-render, kaltro-vsthost, kaltro-auval and
# kaltro-demo-signal into bin, with their man pages into share/man/man1.
# The man pages are made from each tool's --help and --version by help2man,
# in the native build (the sanitized builds' tools are the tests' own; the
# aarch64 build's tools say what the native ones do, and run here only under
# qemu-user), into man/man1 of the build folder; without help2man there are
# none.
set(kaltro_user_tools kaltro-render kaltro-vsthost kaltro_auval kaltro-demo-signal)
install(TARGETS ${kaltro_user_tools} RUNTIME DESTINATION bin COMPONENT tools)

if(KALTRO_SANITIZE OR KALTRO_SANITIZE_THREAD OR KALTRO_FUZZ OR CMAKE_CROSSCOMPILING)
  return()
endif()
find_program(KALTRO_HELP2MAN help2man)
if(NOT KALTRO_HELP2MAN)
  message(STATUS "help2man not found: the tools' man pages are not made (Debian: apt-get install help2man)")
  return()
endif()

# What each page's NAME line says the tool does.
set(kaltro-render_does "render an audio file through an audio plug-in")
set(kaltro-vsthost_does "print what an audio plug-in tells a host")
set(kaltro_auval_does "validate an Audio Unit bundle built on Kaltro's AU layer")
set(kaltro-demo-signal_does "write a test signal to try an audio effect on")

set(KALTRO_MAN_DIR ${CMAKE_BINARY_DIR}/man/man1)
set(pages "")
foreach(target ${kaltro_user_tools})
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(page ${KALTRO_MAN_DIR}/${name}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/man-page.sh ${KALTRO_HELP2MAN} $<TARGET_FILE:${target}> ${name}
      ${PROJECT_VERSION} "${${target}_does}" ${page}
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/man-page.sh
    COMMENT "Writing the man page ${name}.1"
    VERBATIM)
  list(APPEND pages ${page})
endforeach()
add_custom_target(kaltro_man_pages ALL DEPENDS ${pages})
install(FILES ${pages} DESTINATION share/man/man1 COMPONENT tools)
