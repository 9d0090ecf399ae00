// What both lit vertex shaders hand the lit fragment shader; expects aUV, iUV, iTint, iEmission,
// iSurface and iPattern declared.
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vTint;
out vec4 vShadowPos;
flat out vec4 vEmission;  // rgb, a = 1 unlit
flat out vec3 vSurface;   // x = specular, y = 1 receives shadows, z = 1 patterned
flat out vec4 vPattern;   // a texel t shows as vSurface.z + vPattern * t
void EmitLit(vec4 world, vec3 normal) {
    vWorldPos = world.xyz;
    vNormal = normal;
    vUV = aUV * iUV.xy + iUV.zw;
    vTint = iTint;
    vEmission = iEmission;
    vSurface = iSurface.xyz;
    vPattern = iPattern;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
