# Cross build for 64-bit ARM Linux (aarch64) on a Debian host: Debian's cross compiler and the
# arm64 builds of the libraries installed beside the host's (multiarch, `scripts/setup --arm64`).
# Test binaries run here through qemu-user (`scripts/test-arm64`).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ARPG_TARGET_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${ARPG_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ARPG_TARGET_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ARPG_TARGET_TRIPLET})

# Multiarch keeps the arm64 libraries in /usr/lib/aarch64-linux-gnu of the host's own tree, so the
# root is "/" and the library architecture picks the arm64 folders; headers, libraries and CMake
# packages come only from there, programs (pkg-config, the emulator) from the host.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The host's own libraries are never a match, even through a path a package config hands over.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# pkg-config reads the arm64 .pc files (and the architecture-independent ones), never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ARPG_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

# SDL2_mixer has only its arm64 runtime library here (see scripts/setup); a small package
# config makes the same SDL2_mixer::SDL2_mixer target from it. A real arm64 dev package wins.
if(NOT EXISTS /usr/lib/${ARPG_TARGET_TRIPLET}/cmake/SDL2_mixer)
  set(SDL2_mixer_DIR ${CMAKE_CURRENT_LIST_DIR}/arm64-packages/SDL2_mixer CACHE PATH
      "SDL2_mixer for arm64: the runtime library with the architecture-independent header")
endif()

# CTest and gtest_discover_tests run the arm64 binaries through qemu-user. Its library prefix is
# the host root: the arm64 C library installed there by multiarch (libc6:arm64) holds the dynamic
# loader and the libc that belong together. (The cross compiler's copy under
# /usr/aarch64-linux-gnu is for linking; its loader with the multiarch libc would not match.)
find_program(ARPG_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ARPG_QEMU_AARCH64} -L /)
