# Compiler settings of the web build (Emscripten 3.1 with its clang and libc++).

# The game throws and catches (bad tables, damaged saves); Emscripten turns catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Stand-ins for what this libc++ lacks: <coroutine> (it has only <experimental/coroutine>) and
# the floating-point <charconv> calls.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The desktop compiler is the warnings gate; clang's extra warnings stay warnings here.
list(APPEND POLYPOD_WARNINGS -Wno-error)
