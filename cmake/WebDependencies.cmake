# The web build's libraries: built by scripts/setup-web into build/web-sysroot (a link into the
# user's cache), plus the header-only ones from the installed -dev packages. Each target keeps the
# name the desktop build's find modules give it, so the engine's CMake files need no second form.
set(POLYPOD_WEB_SYSROOT ${PROJECT_SOURCE_DIR}/build/web-sysroot CACHE PATH "Libraries built for the web")
if(NOT EXISTS ${POLYPOD_WEB_SYSROOT}/include)
  message(FATAL_ERROR "no web sysroot at ${POLYPOD_WEB_SYSROOT}: run scripts/setup-web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${POLYPOD_WEB_SYSROOT})
list(APPEND CMAKE_PREFIX_PATH ${POLYPOD_WEB_SYSROOT})

add_library(Threads::Threads INTERFACE IMPORTED)


# The renderer's GL calls go straight to WebGL 2; a small header stands in for epoxy's queries.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/web/compat)

function(polypod_web_static target include)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${POLYPOD_WEB_SYSROOT}/include${include})
  foreach(lib ${ARGN})
    find_library(POLYPOD_WEB_${lib} ${lib} PATHS ${POLYPOD_WEB_SYSROOT}/lib NO_DEFAULT_PATH REQUIRED)
    target_link_libraries(${target} INTERFACE ${POLYPOD_WEB_${lib}})
  endforeach()
endfunction()

# SDL by hand: Emscripten's own SDL2 package would pull in its downloaded port.
polypod_web_static(SDL2::SDL2 /SDL2 SDL2)
polypod_web_static(PkgConfig::SDL2_MIXER /SDL2 SDL2_mixer)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE SDL2::SDL2)
add_library(polypod_sdl2_mixer INTERFACE)
target_link_libraries(polypod_sdl2_mixer INTERFACE PkgConfig::SDL2_MIXER)
polypod_web_static(PkgConfig::BULLET /bullet BulletSoftBody BulletDynamics BulletCollision LinearMath)
polypod_web_static(SQLite::SQLite3 "" sqlite3)
# FreeType decodes the colour emoji's PNG glyphs through libpng and zlib.
polypod_web_static(Freetype::Freetype /freetype2 freetype png16 z)
# Recast/Detour only when setup-web could build it (see engine/nav/CMakeLists.txt).
if(EXISTS ${POLYPOD_WEB_SYSROOT}/include/recastnavigation/Recast.h)
  set(POLYPOD_WEB_HAS_RECAST ON)
  polypod_web_static(polypod_recast /recastnavigation DetourCrowd Detour Recast)
else()
  set(POLYPOD_WEB_HAS_RECAST OFF)
  add_library(polypod_recast INTERFACE)
  target_include_directories(polypod_recast SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/web/compat-no-recast)
  message(STATUS "web: no Recast/Detour in the sysroot; navigation is off in this build")
endif()

# protoc runs on the build machine; the generated code links the runtime built for the web.
find_program(POLYPOD_HOST_PROTOC protoc NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_executable(protobuf::protoc IMPORTED)
set_target_properties(protobuf::protoc PROPERTIES IMPORTED_LOCATION ${POLYPOD_HOST_PROTOC})
find_package(Protobuf REQUIRED CONFIG)

# Header-only libraries from /usr/include, each by its own folder: all of /usr/include would put
# the build machine's C library ahead of Emscripten's.
set(header_root ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${header_root})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${header_root}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${header_root}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${header_root})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${header_root})
add_library(polypod_stb INTERFACE)
target_include_directories(polypod_stb SYSTEM INTERFACE ${header_root}/stb)
