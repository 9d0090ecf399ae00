void main() {
    vec4 world;
    vec3 normal;
    Skin(world, normal);
    EmitLit(world, normal);
}
