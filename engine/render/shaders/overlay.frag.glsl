// Kind 0 samples the texture, 4 the second texture, 3 is the colour alone. Shapes: kind 1
// rounded rectangle, 2 circle (ellipse); uv is the offset from the centre in pixels. The signed
// distance gives antialiased edges and optional outlines.
in vec2 vUV;
in vec4 vColor;
in vec4 vShape;
in vec2 vHalfSize;
uniform sampler2D uTexture;
uniform sampler2D uTexture2;
uniform float uAlphaTexture;
out vec4 fragColor;
void main() {
    int kind = int(vShape.x + 0.5);
    if (kind == 3) {
        fragColor = vColor;
        return;
    }
    if (kind == 0 || kind == 4) {
        // Both are sampled, so the lookups stay in uniform control flow.
        vec4 first = texture(uTexture, vUV), second = texture(uTexture2, vUV);
        vec4 tex = kind == 4 ? second : first;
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
