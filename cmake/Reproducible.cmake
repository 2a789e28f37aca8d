# Two builds of one commit give the same binaries, wherever their source and
# build folders lie: the paths the compiler writes into debug information and
# __FILE__ are made relative to those folders, and the Windows linker writes
# zero where it would write the time of the link into a DLL's header.
# The build folder comes last so that it wins for files inside a build folder
# that lies within the source tree (the presets' build/PRESET).
add_compile_options(
  "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=."
  "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
