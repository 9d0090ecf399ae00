# Every third-party library comes from the system (see scripts/setup); the web build's come from
# the sysroot scripts/setup-web builds.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# The mixer is opened at run time with the sound device (engine/audio/detail/MixerLibrary.cpp):
# only its headers at build time, so a run without sound never maps its chain of decoders.
add_library(polypod_sdl2_mixer INTERFACE)
target_include_directories(polypod_sdl2_mixer SYSTEM INTERFACE ${SDL2_MIXER_INCLUDE_DIRS})
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(glm REQUIRED)
find_package(Protobuf REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Freetype REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(polypod_stb INTERFACE)
target_include_directories(polypod_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(polypod_recast INTERFACE)
target_include_directories(polypod_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(polypod_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
