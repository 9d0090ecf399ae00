// TransformPose: the world poses of a run of sibling transforms (a chain of bones), kept in flat
// arrays by whatever lays them out each frame. The transforms take their values from here only
// when something reads them, and a renderer can take the world matrices straight from the pose,
// so a chain laid every frame costs its arithmetic and not a walk through the objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Transform;

class TransformPose {
public:
    TransformPose() = default;
    TransformPose(const TransformPose&) = delete;
    TransformPose& operator=(const TransformPose&) = delete;
    ~TransformPose() { Release(); }

    /// Drives nodes from now on. Those under the first node's parent whose children (if any) have
    /// none of their own are driven lazily, and those children follow them lazily; any other is
    /// written directly on each Write.
    void Bind(std::span<Transform* const> nodes);
    /// Hands every driven node its latest values and lets it go.
    void Release();
    /// True when bound to exactly these nodes, in this order.
    bool Drives(std::span<Transform* const> nodes) const;
    /// What Transform::SetWorldPoses(nodes, positions, rotations, aimed) would write, one entry a
    /// node; a node written or moved directly since the last Write is driven again from here on.
    void Write(const Vector3* positions, const Quaternion* rotations, const std::uint8_t* aimed);
    /// The nodes' world matrices as of the last Write (made on the first call after it), or
    /// nullptr when they may have changed since (a node written, moved or gone, or their parent
    /// moved). Valid until the next Write.
    const Matrix4x4* GetMatrices() const;
    /// The world position of node i's first child (node i must have one) as of now: worked out
    /// from the last Write while both are driven, else read from the child.
    Vector3 ChildPosition(size_t i) const;

private:
    friend class Transform;
    // Puts node i's values, as of the last Write, into the node.
    void Hand(std::uint32_t i, const Transform& node) const;
    // Node i left the pose (a direct write) or is gone.
    void Forget(std::uint32_t i, bool gone);
    void ForgetFollower(const Transform& child);
    void Relink();
    // Links node i (under the parent, its children childless) and makes its children followers.
    void Link(size_t i);

    // Sizes the node arrays for n nodes, all in m_Block.
    void Allocate(size_t n);

    // The fields a Write reads first, then the per-node arrays. These share one block, the ones
    // every Write touches first, so a frame's writes of a chain take a few neighbouring cache
    // lines and not a heap chunk an array.
    size_t m_Count = 0;
    size_t m_Unlinked = 0;
    Transform* m_Parent = nullptr;
    Quaternion* m_World = nullptr;
    Vector3* m_Positions = nullptr;
    std::uint8_t* m_LocalFresh = nullptr;
    // An unaimed node keeps its local turn across Writes. An aimed one's is worked out only when
    // needed (a read, or a later unaimed Write) from its world turn and the parent of its Write.
    Quaternion* m_Local = nullptr;
    std::uint8_t* m_Linked = nullptr;
    Transform** m_Nodes = nullptr;
    Vector3* m_LocalScale = nullptr;
    Vector3* m_ChildLocal = nullptr;  // each linked node's first child's local position
    // The parent as of the last Write.
    Vector3 m_ParentPosition{0.0f};
    Quaternion m_ParentRotation{1, 0, 0, 0};
    Vector3 m_ParentScale{1.0f};
    Quaternion m_InverseParent{1, 0, 0, 0};
    Vector3 m_InverseScale{1.0f};
    std::uint32_t m_ParentVersion = 0;
    std::uint32_t m_Stamp = 0;
    bool m_Written = false;
    mutable std::uint32_t m_MatricesStamp = 0;
    std::unique_ptr<std::byte[]> m_Block;
    size_t m_Capacity = 0;  // the nodes m_Block has room for
    std::vector<Transform*> m_Followers;
    mutable std::vector<Matrix4x4> m_Matrices;
};

}  // namespace engine
