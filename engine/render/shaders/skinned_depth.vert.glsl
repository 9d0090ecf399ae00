uniform mat4 uViewProj;
void main() {
    vec4 world;
    vec3 normal;
    Skin(world, normal);
    gl_Position = uViewProj * world;
}
