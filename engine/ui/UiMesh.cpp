/*
 * Appends UI geometry to shared vertex and index arrays, with each run covering one unbroken index
 * range drawn with a single texture.
 */
#include "engine/ui/UiMesh.h"
#include "engine/core/GameObject.h"

namespace engine {

void UiMesh::UseTexture(const UiTexture& texture) {
    if (!runs.empty() && runs.back().texture == texture)
        return;
    // An empty last run takes the new texture, so two switches in a row leave no run without
    // triangles.
    if (!runs.empty() && runs.back().indexCount == 0) {
        runs.back().texture = texture;
        return;
    }
    runs.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
}

uint32_t UiMesh::AddVertex(const Vector2& p, const Color& c, const Vector2& uv) {
    vertices.push_back({p, uv, c});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (runs.empty())
        UseTexture({});
    indices.insert(indices.end(), {a, b, c});
    runs.back().indexCount += 3;
}

// Local y points up while v grows downward, so the min.y corners take uv.w and the max.y corners
// take uv.y.
void UiMesh::AddQuad(const Vector2& min, const Vector2& max, const Vector4& uv, const Color& c) {
    // uv: u0, v0 at the top-left, u1, v1 at the bottom-right
    const uint32_t i0 = AddVertex({min.x, min.y}, c, {uv.x, uv.w});
    const uint32_t i1 = AddVertex({min.x, max.y}, c, {uv.x, uv.y});
    const uint32_t i2 = AddVertex({max.x, max.y}, c, {uv.z, uv.y});
    const uint32_t i3 = AddVertex({max.x, min.y}, c, {uv.z, uv.w});
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

}  // namespace engine
