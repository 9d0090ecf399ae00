void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // Normal matrix of a rotation-and-scale model matrix without a per-vertex inverse.
    mat3 m3 = mat3(model);
    vec3 invScale2 = 1.0 / max(vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2])), vec3(1e-12));
    EmitLit(model * vec4(aPosition, 1.0), m3 * (aNormal * invScale2));
}
