# Linux on 64-bit ARM, cross-compiled with Debian's g++-aarch64-linux-gnu
# against this machine's arm64 multiarch libraries (libc6:arm64,
# liblilv-dev:arm64, ...), its programs run here by qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 libraries' pkg-config files, never this machine's own.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The build's programs (its tests, and the tools the build runs on what it
# made) start under qemu-aarch64 with "/" as the root it finds the arm64
# loader and libraries in: the multiarch ones, which belong together. The
# cross compiler's own loader in /usr/aarch64-linux-gnu, mixed with the
# multiarch C library, hangs in pthread_create.
find_program(KALTRO_QEMU_AARCH64 qemu-aarch64)
if(KALTRO_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KALTRO_QEMU_AARCH64} -L /)
endif()
