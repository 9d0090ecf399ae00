/*
 * Keeps world-space vertices per source pointer and transforms them again only when the mesh
 * pointer or the instance bytes change. Vertices marks its entry as used; EndFrame drops the
 * unmarked entries and clears the marks of the rest, so it belongs after the last Vertices call of
 * a frame.
 */
#include "engine/render/detail/MergedMeshCache.h"

#include <cstring>

namespace engine::detail {

namespace {

static_assert(sizeof(MeshInstance) == 36 * sizeof(float), "compared byte for byte: no padding");

// Bit for bit: any change at all, even one a float compare would call equal, rebuilds.
bool SameInstance(const MeshInstance& a, const MeshInstance& b) {
    return std::memcmp(&a, &b, sizeof(MeshInstance)) == 0;
}

void MoveIntoWorld(const MeshData& mesh, const MeshInstance& inst, std::vector<WorldVertex>& out) {
    out.resize(mesh.vertices.size());
    // The normal as the mesh shader turns it (rotation and scale, no inverse).
    const glm::mat3 m3(inst.model);
    // Dividing by the squared column lengths before m3 turns scale into inverse scale: with x
    // scaled by 2, a normal's x becomes 1/4 * 2 = 1/2. The floor avoids dividing by zero for a
    // flattened axis.
    const Vector3 invScale2 =
        1.0f / glm::max(Vector3(glm::dot(m3[0], m3[0]), glm::dot(m3[1], m3[1]), glm::dot(m3[2], m3[2])),
                        Vector3(1e-12f));
    const Vector2 uvScale(inst.uv.x, inst.uv.y), uvOffset(inst.uv.z, inst.uv.w);
    WorldVertex* to = out.data();
    for (const MeshVertex& v : mesh.vertices)
        *to++ = {Vector3(inst.model * Vector4(v.position, 1.0f)), m3 * (v.normal * invScale2),
                 v.uv * uvScale + uvOffset};
}

}  // namespace

const std::vector<WorldVertex>& MergedMeshCache::Vertices(const void* source,
                                                          const std::shared_ptr<const MeshData>& mesh,
                                                          const MeshInstance& inst) {
    // A new source gets an entry with a null mesh, so its first request builds.
    Entry& e = m_Entries[source];
    e.used = true;
    if (e.mesh != mesh || !SameInstance(e.instance, inst)) {
        e.mesh = mesh;
        e.instance = inst;
        MoveIntoWorld(*mesh, inst, e.vertices);
        ++m_Rebuilds;
    }
    return e.vertices;
}

void MergedMeshCache::EndFrame() {
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        if (!it->second.used) {
            it = m_Entries.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine::detail
