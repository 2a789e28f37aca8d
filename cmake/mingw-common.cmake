# Shared by the two mingw-w64 toolchain files, which set KALTRO_MINGW_TRIPLE.
#
# The C library's sin, pow and frexp come from mingw-w64's own static math
# library (libmingwex; the sine is x87-based), not from the system DLL. We keep
# it that way: it is the most accurate sine on this machine, and every Windows
# machine then computes the same bits, which a CPU-dispatching system library
# would not promise. The tests under wine therefore run the users' arithmetic.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model, for std::thread and std::mutex (GoogleTest needs
# them); its winpthread is linked in statically like the rest of the runtime.
set(CMAKE_C_COMPILER ${KALTRO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALTRO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KALTRO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KALTRO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler runtime is linked in, so the binaries need no DLL of it.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()
