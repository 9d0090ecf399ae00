// Shared lighting: wrapped diffuse for soft terminators, a sky/ground ambient, a Blinn highlight
// and four-tap filtered shadows.
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vTint;
in vec4 vShadowPos;
flat in vec4 vEmission;
flat in vec3 vSurface;
flat in vec4 vPattern;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec4 uFog;  // rgb colour, a = density
uniform vec4 uGrade;  // rgb tint, a = saturation
uniform float uGradeContrast;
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
    // A pattern's texture holds how much of its second colour shows: white is mixed towards it.
    vec4 base = (vec4(vSurface.z) + vPattern * texture(uTexture, vUV)) * vTint;
    if (base.a < 0.003) discard;
    vec3 color;
    if (vEmission.a > 0.5) {
        color = base.rgb + vEmission.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = dot(n, l);
        float diffuse = clamp(ndl * 0.8 + 0.2, 0.0, 1.0) * clamp(ndl * 4.0 + 0.6, 0.0, 1.0);
        float shadow = vSurface.y > 0.5 ? mix(1.0, ShadowTerm(), uShadowStrength) : 1.0;
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), 40.0) * vSurface.x * step(0.0, ndl);
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.15;
        color = base.rgb * (ambient + uLightColor * diffuse * shadow) + uLightColor * spec * shadow
              + uAmbient * rim + vEmission.rgb;
    }
    float dist = length(uCameraPos - vWorldPos);
    float fog = 1.0 - exp(-uFog.a * uFog.a * dist * dist);
    color = mix(color, uFog.rgb, clamp(fog, 0.0, 1.0));
    // The same grading as Camera::Grade, which the background gets on the CPU.
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(vec3(luma), color, uGrade.a);
    color = (color - 0.5) * uGradeContrast + 0.5;
    fragColor = vec4(clamp(color * uGrade.rgb, 0.0, 1.0), base.a);
}
