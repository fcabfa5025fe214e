# The version is the header's: it comes from the same source package as the arm64 runtime
# library, and apt keeps the versions of a Multi-Arch: same library equal across architectures.
set(PACKAGE_VERSION 0)
if(EXISTS /usr/include/SDL2/SDL_mixer.h)
  file(STRINGS /usr/include/SDL2/SDL_mixer.h _arpg_mixer_defines
       REGEX "^#define SDL_MIXER_(MAJOR_VERSION|MINOR_VERSION|PATCHLEVEL) +[0-9]+")
  string(REGEX REPLACE ".*MAJOR_VERSION +([0-9]+).*MINOR_VERSION +([0-9]+).*PATCHLEVEL +([0-9]+).*"
         "\\1.\\2.\\3" PACKAGE_VERSION "${_arpg_mixer_defines}")
endif()
if(PACKAGE_VERSION VERSION_LESS PACKAGE_FIND_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
