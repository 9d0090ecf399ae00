layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aStyle;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
flat out float vStyle;
void main() {
    vUV = aUV;
    vColor = aColor;
    vStyle = aStyle;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
