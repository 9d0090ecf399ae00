in vec2 vUV;
in vec4 vColor;
flat in float vStyle;  // 0 the texture, 1 the second texture, 2 a soft round dot (particles), 3 flat; + 4 added
uniform sampler2D uTexture;
uniform sampler2D uTexture2;
out vec4 fragColor;
void main() {
    // Both are sampled, so the lookups stay in uniform control flow.
    vec4 first = texture(uTexture, vUV), second = texture(uTexture2, vUV);
    bool added = vStyle > 3.5;
    float style = added ? vStyle - 4.0 : vStyle;
    vec4 tex = style > 0.5 ? second : first;
    if (style > 2.5) {
        tex = vec4(1.0);
    } else if (style > 1.5) {
        float d = length(vUV * 2.0 - 1.0);
        tex = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.55, 1.0, d));
    }
    vec4 c = tex * vColor;
    if (c.a < 0.003) discard;
    // Blended premultiplied: no alpha leaves what is behind an added quad whole.
    fragColor = vec4(c.rgb * c.a, added ? 0.0 : c.a);
}
