// What both lit vertex shaders hand the lit fragment shader; expects aUV, iUV, iTint, iEmission and
// iSurface declared.
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vTint;
out vec4 vShadowPos;
flat out vec4 vEmission;  // rgb, a = 1 unlit
flat out vec2 vSurface;   // x = specular, y = 1 receives shadows
void EmitLit(vec4 world, vec3 normal) {
    vWorldPos = world.xyz;
    vNormal = normal;
    vUV = aUV * iUV.xy + iUV.zw;
    vTint = iTint;
    vEmission = iEmission;
    vSurface = iSurface.xy;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
