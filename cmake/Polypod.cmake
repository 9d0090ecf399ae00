# Helpers that keep each folder's CMakeLists.txt to a line or two.

set(POLYPOD_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# A static library from the .cpp files of the calling folder (and its detail/ folder).
#   polypod_library(engine_tween DEPS engine_core PRIVATE_DEPS glm::glm)
# EXCLUDE drops globbed files (by name) that SOURCES replaces, as the web build does.
function(polypod_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources AND NOT ARG_SOURCES)
    # A folder of headers only (or one whose sources are still to come).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY POLYPOD_LIBS ${name})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${POLYPOD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY POLYPOD_LIBS ${name})
endfunction()

# A GoogleTest program from the .cpp files of the calling folder; each test is registered with CTest.
#   polypod_test(test_engine_core DEPS engine_core)
function(polypod_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${POLYPOD_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} polypod_test_support GTest::gmock GTest::gtest_main GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    POLYPOD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    POLYPOD_CONTENT_DIR="${PROJECT_BINARY_DIR}/content"
    POLYPOD_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(properties LABELS "${ARG_LABELS}")
  if("render" IN_LIST ARG_LABELS)
    # SDL's D-Bus client and the Mesa driver (unloaded before the leak report, so its frames
    # have no names to suppress) keep a few allocations for the life of the process.
    list(APPEND properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  elseif("sound" IN_LIST ARG_LABELS)
    list(APPEND properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/sdl-dbus.supp")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, so a new module needs no edit here.
function(polypod_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
