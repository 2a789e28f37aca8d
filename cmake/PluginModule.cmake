# kaltro_plugin_module(target EXPORTS LIST OUTPUT_NAME NAME OUTPUT_DIRECTORY DIR [SUFFIX SUFFIX]):
# a loadable plug-in module, of any form, named NAME (no "lib" in front) in
# DIR, whose only visible symbols are the ones its export list names, and
# which fails our link, not a user's host, on an unresolved symbol (a
# Windows link always does).
#
# LIST is a small text file, one export a line ('#' starts a comment line):
#   NAME          exported under that name
#   NAME=OTHER    exported as NAME: on Windows a second name in the export
#                 table for OTHER; in an ELF module the code defines NAME
#   NAME DATA     a variable rather than a function
#   windows: ...  only in the Windows DLL; elf: ... only in the ELF module
# It becomes a module definition file on Windows, a linker version script
# elsewhere.
function(kaltro_plugin_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPORTS;OUTPUT_NAME;OUTPUT_DIRECTORY;SUFFIX" "")
  foreach(required EXPORTS OUTPUT_NAME OUTPUT_DIRECTORY)
    if(NOT arg_${required})
      message(FATAL_ERROR "kaltro_plugin_module(${target}): no ${required}")
    endif()
  endforeach()

  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${arg_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY}
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # SUFFIX "" is a binary with no extension.
  if("SUFFIX" IN_LIST ARGN)
    set_target_properties(${target} PROPERTIES SUFFIX "${arg_SUFFIX}")
  endif()

  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_EXPORTS})
  file(STRINGS ${arg_EXPORTS} lines)
  set(def_lines "")
  set(elf_names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^((windows|elf): )?([A-Za-z_][A-Za-z0-9_]*)(=[A-Za-z_][A-Za-z0-9_]*)?( DATA)?$")
      message(FATAL_ERROR "${arg_EXPORTS}: cannot read the export '${line}'")
    endif()
    set(only ${CMAKE_MATCH_2})
    if(NOT only STREQUAL "elf")
      string(APPEND def_lines "  ${CMAKE_MATCH_3}${CMAKE_MATCH_4}${CMAKE_MATCH_5}\n")
    endif()
    if(NOT only STREQUAL "windows")
      string(APPEND elf_names " ${CMAKE_MATCH_3};")
    endif()
  endforeach()

  if(WIN32)
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    file(CONFIGURE OUTPUT ${def} CONTENT "EXPORTS\n${def_lines}" @ONLY)
    target_sources(${target} PRIVATE ${def})
  else()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global:${elf_names}\n  local: *;\n};\n" @ONLY)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
    target_link_options(${target} PRIVATE -Wl,--version-script=${script} -Wl,--no-undefined)
  endif()
endfunction()

# The name of the binaries users get: Kaltro64 and Kaltro32 for the Windows
# builds, so that both can lie in one folder, and Kaltro elsewhere.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KALTRO_BINARY_NAME Kaltro64)
elseif(WIN32)
  set(KALTRO_BINARY_NAME Kaltro32)
else()
  set(KALTRO_BINARY_NAME Kaltro)
endif()

# The Linux platform this build's binaries are for, as a VST 3 bundle names
# its folder. Where the plug-ins are gathered (the install component
# "plugins"): the x86-64 Linux and the Windows binaries side by side in
# plugins, which their names keep apart, and the aarch64 Linux ones, named as
# the x86-64 ones are, in plugins/aarch64-linux; the VST 3 bundle is one for
# all, with each build's binary in its own folder inside.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(KALTRO_LINUX_ARCH aarch64-linux)
  set(KALTRO_PLUGIN_DESTINATION plugins/aarch64-linux)
else()
  set(KALTRO_LINUX_ARCH x86_64-linux)
  set(KALTRO_PLUGIN_DESTINATION plugins)
endif()
