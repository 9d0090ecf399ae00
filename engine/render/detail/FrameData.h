// Internal: one frame as the frame builder lays it out for a device: per-instance data, batches
// of instances that share a mesh and a material, transparent items back to front, quads, bones.
// Plain data, no GL: a device executes it, the null device only counts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
struct Material;
class SkinnedMeshRenderer;
struct MeshData;
struct SkinnedMeshData;
}  // namespace engine

namespace engine::detail {

/// How an instance is lit: the material's share of the shading travels with each instance, so
/// objects whose materials differ only in colour, glow or shine are one draw.
struct InstanceShading {
    Vector4 emission;  // rgb, w = 1 when unlit
    Vector4 surface;   // x = specular, y = 1 when it receives shadows, z = 1 when patterned
    /// A texel t shows as surface.z + pattern * t: t itself (pattern 1) for white and images; for
    /// a pattern's mask white mixed towards the second colour (pattern = second colour - 1).
    Vector4 pattern;
};

struct MeshInstance {
    Matrix4x4 model;
    Vector4 tint;  // the renderer's colour times the material's
    Vector4 uv;    // scale xy, offset zw
    InstanceShading shading;
};

struct SkinInstance {
    Vector4 tint;
    Vector4 uv;
    Vector4 bones;  // x = first bone frame in the bone data
    InstanceShading shading;
};

/// A vertex of a merged batch: a small mesh's vertex moved into the world on the CPU, with what
/// its instance would have carried.
struct MergedVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Vector4 tint;
    InstanceShading shading;
};

/// What a merged vertex takes from its mesh, moved into the world; the rest is its instance's.
struct WorldVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

/// One small mesh of a merged batch as the frame builder keeps it in the world: its vertices,
/// its mesh's indices (counted from its own first vertex) and the instance whose tint and
/// shading each of its vertices carries. Valid until the next pass is built, so a device copies
/// what it uploads.
struct MergedPiece {
    std::span<const WorldVertex> vertices;
    std::span<const uint32_t> indices;
    const MeshInstance* instance;
};

/// Small meshes of one texture and culling moved into the world and drawn as one. firstIndex
/// counts in the pass's pieces laid end to end, each piece's indices moved past the vertices
/// of the pieces before it.
struct MergedBatch {
    const Material* material = nullptr;  // one of them: they share its texture and sidedness
    size_t firstIndex = 0;
    size_t indexCount = 0;
    size_t instances = 0;
};

struct QuadVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
    float style = 0.0f;  // 0 the item's texture, 1 its second texture, 2 a soft round dot, 3 flat
                         // (no texture); + 4 added
};

/// What QuadVertex::style adds for a quad whose light adds to what is behind it.
constexpr float kAdditiveStyle = 4.0f;

/// A texture as the builder names it; the device turns it into its own handle.
struct TextureRef {
    enum class Kind : uint8_t { White, Renderer, File };
    Kind kind = Kind::White;
    uint32_t id = 0;                    // Renderer: the renderer's texture id
    const std::string* file = nullptr;  // File: a content image, drawn with its first row on top

    bool operator==(const TextureRef& o) const {
        if (kind != o.kind)
            return false;
        if (kind == Kind::Renderer)
            return id == o.id;
        if (kind == Kind::File)
            return file == o.file || *file == *o.file;
        return true;
    }
};

/// A mesh drawn with one texture and one face culling, with its instances in the frame's
/// instance list. material is one of the batch's materials: they all share its texture and
/// sidedness (the rest of each material is in the instances).
struct Batch {
    bool skinned = false;
    const void* mesh = nullptr;  // MeshData or SkinnedMeshData
    const Material* material = nullptr;
    size_t first = 0;
    size_t count = 0;
};

enum class ItemKind { Mesh, Skinned, Quads };

/// A transparent thing, drawn back to front.
struct TransparentItem {
    ItemKind kind;
    float depth = 0;
    Vector3 lo{0.0f}, hi{0.0f};  // world bounds (Mesh, Skinned; quads have their vertices)
    Batch batch;                 // Mesh, Skinned
    TextureRef texture;          // Quads
    TextureRef secondTexture;    // Quads: what style-1 vertices sample
    bool additive = false;       // Quads, before they join runs (then each vertex's style says)
    bool round = false;          // Quads: particles, soft dots that sample nothing
    size_t firstVertex = 0, vertexCount = 0;
};

/// A live tube with its bone frames in the frame's bone data.
struct SkinEntry {
    SkinnedMeshRenderer* renderer;
    const SkinnedMeshData* mesh;
    const SkinnedMeshData* shadowMesh;
    int firstFrame;        // frames of mesh in the bone data
    int firstShadowFrame;  // frames of shadowMesh
    Vector3 center;        // bounding sphere of the tube, world space
    float radius;
    float thickness;  // largest tube radius, world units
};

/// The light of the frame.
struct FrameLight {
    Vector3 direction{0.3f, -1.0f, 0.45f};
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    Color ambient{0.42f, 0.46f, 0.55f, 1.0f};
    bool shadows = false;
    float shadowStrength = 0.65f;
    float shadowDistance = 30.0f;
};

/// One pass's draw lists (the shadow map's, or one camera's).
struct PassLists {
    std::vector<MeshInstance> meshInstances;
    std::vector<SkinInstance> skinInstances;
    std::vector<QuadVertex> quadVertices;
    std::vector<Batch> opaque;
    std::vector<MergedPiece> mergedPieces;  // the merged batches' members, in draw order
    std::vector<MergedBatch> merged;        // opaque too
    std::vector<TransparentItem> transparent;
};

}  // namespace engine::detail
