// Internal: builds a frame without GL: walks the live renderers, culls them against a camera (or
// the light's box for the shadow map), groups opaque instances into batches, sorts transparent
// items back to front and merges neighbours, lays out sprite, particle and 3D-text quads, and
// packs the tubes' bones. Devices draw what it builds; the null device counts it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/detail/BatchKey.h"
#include "engine/render/detail/FrameData.h"
#include "engine/render/detail/MergedMeshCache.h"

namespace engine {
class Camera;
class MeshRenderer;
struct Material;
}  // namespace engine

namespace engine::detail {

class FrameBuilder {
public:
    FrameBuilder();
    ~FrameBuilder();
    FrameBuilder(const FrameBuilder&) = delete;
    FrameBuilder& operator=(const FrameBuilder&) = delete;

    /// The main light, or the default light when there is none. shadowsAvailable: the device can
    /// draw a shadow map.
    static FrameLight ReadLight(bool shadowsAvailable);
    /// The light's view-projection for the shadow map that follows the camera; eye is where it looks from.
    static Matrix4x4 ShadowViewProj(const Camera& camera, const FrameLight& light, Vector3& eye);

    /// The tubes of the frame and their bone frames (three rows of a matrix each).
    void CollectBones();
    const std::vector<SkinEntry>& GetSkins() const { return m_Skins; }
    std::span<const Vector4> GetBoneData() const { return {m_BoneData.data(), m_BoneCount}; }

    /// The live mesh renderers of the frame, read once for all its passes: at once those on the
    /// layers the cameras see (seenLayers, a mask) and the shadow casters when there is a shadow
    /// pass, the rest when a pass asks.
    void CollectMeshes(int seenLayers, bool shadowPass);
    /// The opaque batches and transparent meshes of one pass, from the renderers collected for
    /// the frame. camera null: the shadow casters seen from the light.
    void BuildBatches(PassLists& out, const Camera* camera, const Matrix4x4& viewProj,
                      const Vector3& cameraPos, bool shadowCasters);
    /// After the last pass of a frame: merged meshes no pass drew are forgotten.
    void EndFrame() { m_MergedCache.EndFrame(); }
    /// How often merged meshes were moved into the world (not taken from an earlier frame).
    uint64_t GetMergedRebuilds() const { return m_MergedCache.GetRebuilds(); }
    /// Sprites, particles and 3D text seen by the camera, as transparent quad items.
    void BuildQuads(PassLists& out, const Camera& camera) const;
    /// Back to front, then items sharing every state merged into one item: an item joins an
    /// earlier item of its state when nothing drawn between them covers it on screen.
    void SortTransparent(PassLists& out, const Matrix4x4& viewProj);

    /// A 2D list's commands with neighbours that share every state merged, clamped to the list's
    /// indices; empty ones dropped. A merged command may draw two textures: the list's vertices
    /// are marked with what each triangle samples (see Vertex2D::shape).
    static std::vector<DrawCommand2D> MergeOverlay(DrawList2D& list);

private:
    /// What every pass reads of a live mesh renderer of this frame, packed for the walk: what a
    /// pass may skip it for, read at once; its bounding sphere once resolved (its mesh, material
    /// and pose read, when a pass first gets that far).
    struct MeshCull {
        Vector3 center{0.0f};
        float radius = 0.0f;
        int layer = 0;
        uint32_t flags = 0;
    };
    /// The rest of it, for the passes that draw it; its instance is made when one first does.
    struct MeshItem {
        MeshRenderer* renderer = nullptr;
        Vector3 extents{0.0f};  // world box, around MeshCull::center
        const std::shared_ptr<const MeshData>* mesh = nullptr;
        const Material* material = nullptr;
        const Matrix4x4* model = nullptr;
        const std::vector<WorldVertex>* world = nullptr;  // when drawn merged: its kept vertices
        BatchKey key{nullptr, Sampled(), false};          // a camera's
    };
    /// The instances of one batch key in a pass, in the order they came: MeshItems (meshes) or
    /// kept SkinInstances (tubes); material is the first one's.
    struct Group {
        BatchKey key{nullptr, Sampled(), false};
        const Material* material = nullptr;
        std::vector<uint32_t> members;
        bool merged = false;
    };

    void Resolve(uint32_t index);
    const MeshInstance& InstanceOf(uint32_t item);
    void CollectOpaqueMeshes(PassLists& out, int mask, const Vector4* planes, const Vector3& cameraPos,
                             const Vector3& forward, bool shadowCasters);
    void ClearGroups();
    void AddToGroup(const BatchKey& key, uint32_t index, const Material* material);
    void SortGroups();
    void MergeSmallMeshes(PassLists& out);
    template <class Instance>
    void LayOutGroups(bool skinned, const Instance* instances, std::vector<Instance>& out,
                      std::vector<Batch>& opaque) const;
    void CollectOpaqueSkins(PassLists& out, int mask, const Vector4* planes, const Vector3& cameraPos,
                            const Vector3& forward, float pixelsPerUnitAtOne, bool shadowCasters);

    std::vector<MeshCull> m_Cull;  // by MeshItem
    std::vector<MeshItem> m_Meshes;
    std::vector<MeshInstance> m_MeshInstances;  // by MeshItem, valid where flagged
    // Kept from pass to pass for their memory.
    std::vector<Group> m_Groups;  // the first m_GroupCount are this pass's
    size_t m_GroupCount = 0;
    size_t m_LastGroup = 0;       // where the last instance went
    std::vector<size_t> m_Order;  // the groups by key
    std::vector<size_t> m_Small;  // groups small enough to merge, by their place in m_Order
    std::vector<SkinInstance> m_PendingSkins;
    std::vector<SkinEntry> m_Skins;
    std::vector<Vector4> m_BoneData;  // grown, never cleared: the first m_BoneCount are this frame's
    size_t m_BoneCount = 0;
    std::vector<Matrix4x4> m_BoneMatrices;
    MergedMeshCache m_MergedCache;
    struct SortScratch;  // the transparent sort's lists, kept for their memory
    std::unique_ptr<SortScratch> m_Sort;
};

}  // namespace engine::detail
