#include "engine/render/detail/Shaders.h"

#include <string>

namespace engine::detail {

const char* ShaderPrelude(bool gles) {
    return gles
               ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                 "precision highp sampler2DShadow;\n"
               : "#version 330 core\n";
}

namespace {

// Shared lighting: wrapped diffuse for soft terminators, a sky/ground ambient, a Blinn highlight
// and four-tap filtered shadows.
const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vTint;
in vec4 vShadowPos;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uSpecular;
uniform float uReceiveShadows;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec4 uFog;  // rgb colour, a = density
out vec4 fragColor;

float ShadowTerm() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    p.z -= 0.0015;
    float s = 0.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.7, -0.7) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.7, -0.7) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.7, 0.7) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.7, 0.7) * uShadowTexel, p.z));
    return s * 0.25;
}

void main() {
    vec4 base = texture(uTexture, vUV) * uColor * vTint;
    if (base.a < 0.003) discard;
    vec3 color;
    if (uUnlit > 0.5) {
        color = base.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = dot(n, l);
        float diffuse = clamp(ndl * 0.8 + 0.2, 0.0, 1.0) * clamp(ndl * 4.0 + 0.6, 0.0, 1.0);
        float shadow = uReceiveShadows > 0.5 ? mix(1.0, ShadowTerm(), uShadowStrength) : 1.0;
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), 40.0) * uSpecular * step(0.0, ndl);
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.15;
        color = base.rgb * (ambient + uLightColor * diffuse * shadow) + uLightColor * spec * shadow
              + uAmbient * rim + uEmission;
    }
    float dist = length(uCameraPos - vWorldPos);
    float fog = 1.0 - exp(-uFog.a * uFog.a * dist * dist);
    fragColor = vec4(mix(color, uFog.rgb, clamp(fog, 0.0, 1.0)), base.a);
}
)";

// What both lit vertex shaders hand the lit fragment shader; expects aUV, iUV and iTint declared.
const char* kLitOutputs = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vTint;
out vec4 vShadowPos;
void EmitLit(vec4 world, vec3 normal) {
    vWorldPos = world.xyz;
    vNormal = normal;
    vUV = aUV * iUV.xy + iUV.zw;
    vTint = iTint;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iUV;
)";

const char* kMeshMain = R"(
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // Normal matrix of a rotation-and-scale model matrix without a per-vertex inverse.
    mat3 m3 = mat3(model);
    vec3 invScale2 = 1.0 / max(vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2])), vec3(1e-12));
    EmitLit(model * vec4(aPosition, 1.0), m3 * (aNormal * invScale2));
}
)";

// Ring frames (two neighbouring bones already blended on the CPU) live in a float texture,
// three texels (the rows of a 3x4 matrix) per frame.
const char* kSkinning = R"(
uniform sampler2D uBones;
const int kBoneTextureWidth = 1024;
vec4 BoneTexel(int i) { return texelFetch(uBones, ivec2(i % kBoneTextureWidth, i / kBoneTextureWidth), 0); }
mat4 BoneMatrix(int bone) {
    int t = bone * 3;
    vec4 r0 = BoneTexel(t), r1 = BoneTexel(t + 1), r2 = BoneTexel(t + 2);
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
layout(location = 0) in vec3 aOffset;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in float aFrame;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iUV;
layout(location = 10) in vec4 iBones;  // x = first frame of this instance
void Skin(out vec4 world, out vec3 normal) {
    mat4 m = BoneMatrix(int(iBones.x + 0.5) + int(aFrame + 0.5));
    world = m * vec4(aOffset, 1.0);
    normal = mat3(m) * aNormal;
}
)";

const char* kSkinnedMain = R"(
void main() {
    vec4 world;
    vec3 normal;
    Skin(world, normal);
    EmitLit(world, normal);
}
)";

const char* kMeshDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

const char* kSkinnedDepthVertex = R"(
uniform mat4 uViewProj;
void main() {
    vec4 world;
    vec3 normal;
    Skin(world, normal);
    gl_Position = uViewProj * world;
}
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kQuadFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uRound;  // 1: a soft round dot instead of the texture (particles)
out vec4 fragColor;
void main() {
    vec4 tex = texture(uTexture, vUV);
    if (uRound > 0.5) {
        float d = length(vUV * 2.0 - 1.0);
        tex = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.55, 1.0, d));
    }
    vec4 c = tex * vColor;
    if (c.a < 0.003) discard;
    fragColor = c;
}
)";

const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aHalfSize;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec4 vShape;
out vec2 vHalfSize;
void main() {
    vUV = aUV;
    vColor = aColor;
    vShape = aShape;
    vHalfSize = aHalfSize;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes: kind 1 rounded rectangle, 2 circle (ellipse); uv is the offset from the centre in
// pixels. The signed distance gives antialiased edges and optional outlines.
const char* kOverlayFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec4 vShape;
in vec2 vHalfSize;
uniform sampler2D uTexture;
uniform float uAlphaTexture;
out vec4 fragColor;
void main() {
    int kind = int(vShape.x + 0.5);
    if (kind == 0) {
        vec4 tex = texture(uTexture, vUV);
        if (uAlphaTexture > 0.5) tex = vec4(1.0, 1.0, 1.0, tex.r);
        fragColor = tex * vColor;
        return;
    }
    float softness = max(vShape.z, 0.75);
    float d;
    if (kind == 1) {
        float r = min(vShape.y, min(vHalfSize.x, vHalfSize.y));
        vec2 q = abs(vUV) - vHalfSize + vec2(r);
        d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    } else {
        vec2 h = max(vHalfSize, vec2(0.5));
        float k = length(vUV / h);
        d = (k - 1.0) * min(h.x, h.y);
    }
    float alpha = 1.0 - smoothstep(-softness, 0.0, d);
    if (vShape.w > 0.0) alpha *= smoothstep(-vShape.w - softness, -vShape.w, d);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace

ShaderSource MeshShader() {
    static const std::string vertex = std::string(kMeshInputs) + kLitOutputs + kMeshMain;
    return {vertex.c_str(), kLitFragment};
}
ShaderSource MeshDepthShader() {
    return {kMeshDepthVertex, kDepthFragment};
}
ShaderSource QuadShader() {
    return {kQuadVertex, kQuadFragment};
}
ShaderSource OverlayShader() {
    return {kOverlayVertex, kOverlayFragment};
}

ShaderSource SkinnedShader() {
    static const std::string vertex = std::string(kSkinning) + kLitOutputs + kSkinnedMain;
    return {vertex.c_str(), kLitFragment};
}

ShaderSource SkinnedDepthShader() {
    static const std::string vertex = std::string(kSkinning) + kSkinnedDepthVertex;
    return {vertex.c_str(), kDepthFragment};
}

}  // namespace engine::detail
