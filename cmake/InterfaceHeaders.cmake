# kaltro_interface_headers(NAME DIR_VAR PARENT_VAR HEADERS...): the interface
# headers a Debian package installs, read from where they are and never
# copied. Stops configuring with a clear message unless the folder the cache
# variable DIR_VAR names holds each of HEADERS and is named NAME (they are
# included as <NAME/...>); sets PARENT_VAR to the folder above it.
function(kaltro_interface_headers name dir_var parent_var)
  set(dir ${${dir_var}})
  foreach(header ${ARGN})
    if(NOT EXISTS ${dir}/${header})
      message(FATAL_ERROR "${name}'s ${header} is not in ${dir_var} (${dir}). "
        "Install Debian's dpf-source (bash scripts/deps.sh as root), or point ${dir_var} at the folder "
        "holding ${name}'s headers.")
    endif()
  endforeach()
  get_filename_component(folder ${dir} NAME)
  if(NOT folder STREQUAL name)
    message(FATAL_ERROR "${dir_var} (${dir}) must be a folder named ${name}: its headers are included as <${name}/...>")
  endif()
  get_filename_component(parent ${dir} DIRECTORY)
  set(${parent_var} ${parent} PARENT_SCOPE)
endfunction()
