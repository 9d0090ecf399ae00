# Writes the GLSL files given in FILES into one C++ header, OUTPUT, as raw string constants named
# after the files ("lit.frag.glsl" -> shaders::lit_frag). Run by the build: cmake -P.
file(WRITE ${OUTPUT}.tmp "// Generated from engine/render/shaders at build time; edit the .glsl files.\n#pragma once\n\nnamespace engine::detail::shaders {\n\n")
foreach(f ${FILES})
  get_filename_component(name ${f} NAME)
  string(REGEX REPLACE "\\.glsl$" "" name ${name})
  string(REPLACE "." "_" name ${name})
  file(READ ${f} body)
  file(APPEND ${OUTPUT}.tmp "inline constexpr const char* ${name} = R\"glsl(\n${body})glsl\";\n\n")
endforeach()
file(APPEND ${OUTPUT}.tmp "}  // namespace engine::detail::shaders\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
