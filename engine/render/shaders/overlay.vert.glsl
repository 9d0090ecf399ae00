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
