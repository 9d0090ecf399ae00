// Ring frames (two neighbouring bones already blended on the CPU) live in a float texture,
// three texels (the rows of a 3x4 matrix) per frame.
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
layout(location = 11) in vec4 iEmission;
layout(location = 12) in vec4 iSurface;
layout(location = 13) in vec4 iPattern;
void Skin(out vec4 world, out vec3 normal) {
    mat4 m = BoneMatrix(int(iBones.x + 0.5) + int(aFrame + 0.5));
    world = m * vec4(aOffset, 1.0);
    normal = mat3(m) * aNormal;
}
