/*
 * Supplies the GLSL text that shader programs are compiled from, a prelude apart from the bodies.
 * Both lit shaders join their vertex stage from pieces and share one outputs piece, so each
 * matches lit_frag's inputs.
 */
#include "engine/render/detail/Shaders.h"

#include <string>

#include "engine/render/EmbeddedShaders.h"

namespace engine::detail {

const char* ShaderPrelude(bool gles) {
    // GLSL wants #version first, so this text precedes a body. GLES fragment shaders have no
    // default precision for float or sampler2DShadow.
    return gles
               ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                 "precision highp sampler2DShadow;\n"
               : "#version 330 core\n";
}

ShaderSource MeshShader() {
    // Static, since the returned struct holds bare pointers into this string.
    static const std::string vertex =
        std::string(shaders::mesh_inputs_vert) + shaders::lit_outputs_vert + shaders::mesh_main_vert;
    return {vertex.c_str(), shaders::lit_frag};
}
ShaderSource MeshDepthShader() {
    return {shaders::mesh_depth_vert, shaders::depth_frag};
}
ShaderSource QuadShader() {
    return {shaders::quad_vert, shaders::quad_frag};
}
ShaderSource OverlayShader() {
    return {shaders::overlay_vert, shaders::overlay_frag};
}

ShaderSource SkinnedShader() {
    static const std::string vertex =
        std::string(shaders::skinning_vert) + shaders::lit_outputs_vert + shaders::skinned_main_vert;
    return {vertex.c_str(), shaders::lit_frag};
}

ShaderSource SkinnedDepthShader() {
    static const std::string vertex = std::string(shaders::skinning_vert) + shaders::skinned_depth_vert;
    return {vertex.c_str(), shaders::depth_frag};
}

}  // namespace engine::detail
