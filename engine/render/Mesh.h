// Mesh data on the CPU: vertices, triangles and bounds of a primitive or a skinned tube. The
// renderer uploads each distinct mesh once and shares it between every renderer that names it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// An axis-aligned box around a mesh or renderer (physics has its own Bounds for colliders).
struct RenderBounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half size

    Vector3 GetMin() const { return center - extents; }
    Vector3 GetMax() const { return center + extents; }
    Vector3 GetSize() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const;
    void Encapsulate(const Vector3& p);
};

struct MeshVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles; front faces wind clockwise seen from outside
    RenderBounds bounds;

    /// Recomputes bounds from the vertices.
    void ComputeBounds();
};

/// A vertex of a tube skinned over a chain of bones: the ring offset is given in the frame of a
/// bone (local +Z runs along the chain), and the vertex blends between bone floor(bone) and the
/// next with weight fract(bone).
struct SkinnedVertex {
    Vector3 offset{0.0f};
    Vector3 normal{0.0f};
    Vector2 uv{0.0f};
    float bone = 0.0f;
    /// Index into SkinnedMeshData::frameBones: every vertex of a ring shares one blend.
    float frame = 0.0f;
};

struct SkinnedMeshData {
    std::vector<SkinnedVertex> vertices;
    std::vector<uint32_t> indices;
    int boneCount = 0;
    /// The bone position (floor = bone, fract = weight of the next) of each ring. The renderer
    /// blends the two bone matrices once a ring on the CPU, so a vertex reads one matrix.
    std::vector<float> frameBones;
};

}  // namespace engine
