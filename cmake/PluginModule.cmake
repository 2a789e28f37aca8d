# kaltro_plugin_module(target DEF MAP): a loadable plug-in module whose only
# visible symbols are the ones its export list names (DEF, a module
# definition file, on Windows; MAP, a linker version script, elsewhere),
# and which fails our link, not a user's host, on an unresolved symbol.
function(kaltro_plugin_module target def map)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    target_sources(${target} PRIVATE ${def})
  else()
    target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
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
