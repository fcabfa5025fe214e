# SDL2_mixer for the arm64 cross build, where only the runtime package libsdl2-mixer-2.0-0:arm64
# can be installed beside the host's libsdl2-mixer-dev (scripts/setup says why). The header is
# the one of the host's dev package: it is Multi-Arch: same, so /usr/include/SDL2/SDL_mixer.h is
# one file shared by every architecture. The library is the arm64 runtime one, linked by its
# full path (it has no unversioned .so link without the dev package).
set(_arpg_mixer_library /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libSDL2_mixer-2.0.so.0)
set(_arpg_mixer_header /usr/include/SDL2/SDL_mixer.h)
if(NOT EXISTS ${_arpg_mixer_library} OR NOT EXISTS ${_arpg_mixer_header})
  set(SDL2_mixer_FOUND FALSE)
  set(SDL2_mixer_NOT_FOUND_MESSAGE
      "needs ${_arpg_mixer_library} (libsdl2-mixer-2.0-0:arm64) and ${_arpg_mixer_header} (libsdl2-mixer-dev); run scripts/setup --arm64")
  return()
endif()

include(CMakeFindDependencyMacro)
find_dependency(SDL2)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer SHARED IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION ${_arpg_mixer_library}
    IMPORTED_SONAME libSDL2_mixer-2.0.so.0
    INTERFACE_INCLUDE_DIRECTORIES /usr/include/SDL2
    INTERFACE_LINK_LIBRARIES SDL2::SDL2)
endif()
set(SDL2_mixer_FOUND TRUE)
