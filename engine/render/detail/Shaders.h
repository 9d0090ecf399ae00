// GLSL sources of the renderer: files under engine/render/shaders, embedded at build time, written
// once for GL 3.3 core and GLES 3.0: a body carries no #version line and the prelude is chosen when
// the program is compiled.
#pragma once

namespace engine::detail {

struct ShaderSource {
    const char* vertex;
    const char* fragment;
};

/// "#version 330 core" or "#version 300 es" with default precisions.
const char* ShaderPrelude(bool gles);

ShaderSource MeshShader();          // instanced primitives, lit
ShaderSource SkinnedShader();       // instanced skinned tubes, lit
ShaderSource MeshDepthShader();     // shadow map, primitives
ShaderSource SkinnedDepthShader();  // shadow map, skinned tubes
ShaderSource QuadShader();          // world-space coloured quads: sprites, particles, 3D text
ShaderSource OverlayShader();       // 2D lists in pixels with procedural rounded shapes

}  // namespace engine::detail
