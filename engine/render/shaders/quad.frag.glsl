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
