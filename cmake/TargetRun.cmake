# How this machine runs the programs a build makes: natively as they are,
# the Windows builds' under wine (cmake/Wine.cmake), the aarch64 build's
# under qemu-user (CMAKE_CROSSCOMPILING_EMULATOR, from its toolchain file).
# KALTRO_TARGET_RUN is what goes before such a program's path on a command
# line (empty natively); KALTRO_TARGET_RUNS whether one can run here at all.
if(NOT CMAKE_CROSSCOMPILING)
  set(KALTRO_TARGET_RUN "")
elseif(WIN32)
  set(KALTRO_TARGET_RUN ${KALTRO_WINE_RUN})
else()
  set(KALTRO_TARGET_RUN ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
if(NOT CMAKE_CROSSCOMPILING OR KALTRO_TARGET_RUN)
  set(KALTRO_TARGET_RUNS ON)
else()
  set(KALTRO_TARGET_RUNS OFF)
endif()
# Whether the programs run under an emulator of another processor, whose
# system calls are not all the kernel's (qemu-user has no process_vm_readv,
# and its guest's address-space limits are its own).
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
  set(KALTRO_EMULATED ON)
else()
  set(KALTRO_EMULATED OFF)
endif()
