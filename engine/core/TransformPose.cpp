/*
 * Holds the world poses of sibling nodes in flat arrays, from which the nodes fetch their values
 * on demand. Bind sizes the arrays and links the nodes that qualify; Write stores the poses,
 * snapshots the parent and bumps m_Stamp, so values and matrices taken earlier count as old. Hand
 * turns a stored pose back into a node's own values against that snapshot, not the parent's
 * present state. Link and Forget change m_Linked and m_Unlinked together, since Write and
 * GetMatrices rely on the count alone.
 */
#include "engine/core/TransformPose.h"

#include <algorithm>
#include <memory>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// A zero axis inverts to 0, not infinity, so a flattened parent yields finite local positions: (2,
// 0, 4) gives (0.5, 0, 0.25).
Vector3 InverseScale(const Vector3& s) {
    auto inv = [](float a) { return a == 0.0f ? 0.0f : 1.0f / a; };
    if (s.x == 1.0f && s.y == 1.0f && s.z == 1.0f)
        return s;
    return {inv(s.x), inv(s.y), inv(s.z)};
}

template <class T>
T* Construct(std::byte* at, size_t n) {
    // Nothing destroys these elements later, as the block is freed as raw bytes, so T must not
    // need its destructor run.
    T* first = reinterpret_cast<T*>(at);
    std::uninitialized_value_construct_n(first, n);
    return first;
}

}  // namespace

void TransformPose::Bind(std::span<Transform* const> nodes) {
    // Must come before Allocate, which may reuse the block and clear the m_Linked and m_Nodes
    // entries that Release reads.
    Release();
    const size_t n = nodes.size();
    Allocate(n);
    std::copy(nodes.begin(), nodes.end(), m_Nodes);
    std::fill_n(m_Linked, n, std::uint8_t{0});
    m_Unlinked = n;
    m_Parent = n > 0 && nodes[0] != nullptr ? nodes[0]->m_Parent : nullptr;
    std::fill_n(m_LocalFresh, n, std::uint8_t{1});
    std::fill_n(m_ChildLocal, n, Vector3(0.0f));
    m_Written = false;
    Relink();
}

void TransformPose::Allocate(size_t n) {
    // In the order of the members, each array aligned for its type.
    size_t end = 0;
    // Rounds the running end up to the alignment, then reserves n elements. With n = 3, 16-byte
    // quaternions and 12-byte vectors aligned to 4, the arrays start at 0, 48, 84 and, rounded up
    // from 87, 88.
    const auto place = [&end, n](size_t size, size_t align) {
        const size_t at = (end + align - 1) / align * align;
        end = at + n * size;
        return at;
    };
    const size_t world = place(sizeof(Quaternion), alignof(Quaternion));
    const size_t positions = place(sizeof(Vector3), alignof(Vector3));
    const size_t fresh = place(1, 1);
    const size_t local = place(sizeof(Quaternion), alignof(Quaternion));
    const size_t linked = place(1, 1);
    const size_t nodes = place(sizeof(Transform*), alignof(Transform*));
    const size_t localScale = place(sizeof(Vector3), alignof(Vector3));
    const size_t childLocal = place(sizeof(Vector3), alignof(Vector3));
    if (n > m_Capacity || !m_Block) {
        m_Block = std::make_unique<std::byte[]>(end > 0 ? end : 1);
        m_Capacity = n;
    }
    m_Count = n;
    std::byte* b = m_Block.get();
    m_World = Construct<Quaternion>(b + world, n);
    m_Positions = Construct<Vector3>(b + positions, n);
    m_LocalFresh = Construct<std::uint8_t>(b + fresh, n);
    m_Local = Construct<Quaternion>(b + local, n);
    m_Linked = Construct<std::uint8_t>(b + linked, n);
    m_Nodes = Construct<Transform*>(b + nodes, n);
    m_LocalScale = Construct<Vector3>(b + localScale, n);
    m_ChildLocal = Construct<Vector3>(b + childLocal, n);
}

void TransformPose::Release() {
    // A follower that leaves takes its parent out too, and drops off the list.
    while (!m_Followers.empty()) {
        Transform* follower = m_Followers.back();
        if (follower->m_Pose == this)
            follower->LeavePose();
        // LeavePose may have taken the follower off the list already; popping only when it is
        // still last avoids losing another one.
        if (!m_Followers.empty() && m_Followers.back() == follower)
            m_Followers.pop_back();
    }
    for (size_t i = 0; i < m_Count; ++i) {
        if (m_Linked[i] != 0)
            m_Nodes[i]->LeavePose();
    }
    m_Count = 0;
    m_Unlinked = 0;
    m_Parent = nullptr;
    m_Written = false;
}

// Forget nulls the entry of a node that is gone, so a list still naming that node no longer
// matches.
bool TransformPose::Drives(std::span<Transform* const> nodes) const {
    return nodes.size() == m_Count && std::equal(nodes.begin(), nodes.end(), m_Nodes);
}

void TransformPose::Relink() {
    if (m_Parent == nullptr)
        return;
    for (size_t i = 0; i < m_Count; ++i) {
        const Transform* node = m_Nodes[i];
        if (m_Linked[i] != 0 || node == nullptr || node->m_Parent != m_Parent)
            continue;
        // A follower is taken out of its parent's m_Walked, so a dirty walk would not get to
        // anything below it; one grandchild therefore keeps the node unlinked.
        const bool leafChildren = std::all_of(node->m_Children.begin(), node->m_Children.end(),
                                              [](const Transform* c) { return c->m_Children.empty(); });
        if (leafChildren)
            Link(i);
    }
}

void TransformPose::Link(size_t i) {
    Transform* node = m_Nodes[i];
    node->LeavePose();  // from another pose
    // Brings the cached values up to date before they are copied into the arrays below.
    node->UpdateWorld();
    for (Transform* child : node->m_Children) {
        if (child->m_Pose == this && child->Follows())
            continue;
        child->LeavePose();
        child->UpdateWorld();
        child->m_Pose = this;
        child->m_PoseIndex = Transform::kFollows;
        child->m_SeenParentVersion = node->m_Version;
        auto& walked = node->m_Walked;
        walked.erase(std::remove(walked.begin(), walked.end(), child), walked.end());
        m_Followers.push_back(child);
    }
    m_ChildLocal[i] = node->m_Children.empty() ? Vector3(0.0f) : node->m_Children.front()->m_LocalPosition;
    m_Local[i] = node->m_LocalRotation;
    m_LocalFresh[i] = 1;
    m_LocalScale[i] = node->m_LocalScale;
    node->m_Pose = this;
    node->m_PoseIndex = static_cast<std::uint32_t>(i);
    // Counts the current stamp as already taken, because the arrays hold no written pose for this
    // node until the next Write.
    node->m_PoseStamp = m_Stamp;
    node->m_SeenParentVersion = m_Parent->m_Version;
    auto& walked = m_Parent->m_Walked;
    walked.erase(std::remove(walked.begin(), walked.end(), node), walked.end());
    m_Linked[i] = 1;
    --m_Unlinked;
}

void TransformPose::Write(const Vector3* positions, const Quaternion* rotations, const std::uint8_t* aimed) {
    const size_t n = m_Count;
    if (m_Unlinked > 0)
        Relink();
    if (m_Unlinked < n) {
        // Unaimed nodes keep the local turn of their last aimed Write, taken against its parent.
        for (size_t i = 0; i < n; ++i) {
            // Has to run before the parent snapshot is replaced, as m_World still belongs to the
            // old one. A node aimed at 90 degrees under a parent at 30 gets a local turn of 60; if
            // the parent is now at 40, the loop below puts it at 100.
            if (aimed[i] == 0 && m_LocalFresh[i] == 0) {
                m_Local[i] = m_InverseParent * m_World[i];
                m_LocalFresh[i] = 1;
            }
        }
        m_Parent->UpdateWorld();
        m_ParentPosition = m_Parent->m_WorldPosition;
        m_ParentRotation = m_Parent->m_WorldRotation;
        m_ParentScale = m_Parent->m_WorldScale;
        // The conjugate equals the inverse only for a unit quaternion, so the parent's world
        // rotation must be normalized.
        m_InverseParent = glm::conjugate(m_ParentRotation);
        m_InverseScale = InverseScale(m_ParentScale);
        m_ParentVersion = m_Parent->m_Version;
        ++m_Stamp;
        for (size_t i = 0; i < n; ++i) {
            m_Positions[i] = positions[i];
            if (aimed[i] != 0) {
                m_World[i] = rotations[i];
                m_LocalFresh[i] = 0;
            } else {
                m_World[i] = m_ParentRotation * m_Local[i];
            }
        }
        m_Written = true;
    }
    if (m_Unlinked == 0)
        return;
    // Nodes that cannot be driven lazily (moved to another parent, given children) are written
    // the ordinary way.
    for (size_t i = 0; i < n; ++i) {
        if (m_Linked[i] == 0 && m_Nodes[i] != nullptr)
            Transform::SetWorldPoses(std::span<Transform* const>(&m_Nodes[i], 1), &positions[i],
                                     &rotations[i], &aimed[i]);
    }
}

const Matrix4x4* TransformPose::GetMatrices() const {
    // A single unlinked node withholds the whole array. The earlier tests also guard m_Parent,
    // which is null for an empty pose.
    if (!m_Written || m_Unlinked > 0 || m_Count == 0 || m_Parent->m_Version != m_ParentVersion)
        return nullptr;
    if (m_MatricesStamp != m_Stamp) {
        m_MatricesStamp = m_Stamp;
        m_Matrices.resize(m_Count);
        for (size_t i = 0; i < m_Count; ++i)
            m_Matrices[i] = TRS(m_Positions[i], m_World[i], m_ParentScale * m_LocalScale[i]);
    }
    return m_Matrices.data();
}

// Both paths give the node's own position when it has no children, and a node that is gone gives
// zero. With the node at (1, 0, 0), no turn, a combined scale of 2 and the child at local (0, 3,
// 0), the result is (1, 6, 0).
Vector3 TransformPose::ChildPosition(size_t i) const {
    // Linked, the node had its children when it was linked and has not changed them since.
    if (m_Linked[i] != 0 && m_Written && m_Parent->m_Version == m_ParentVersion) {
        // What the child's own recomputation from the node's handed values gives.
        const Vector3 scale = m_ParentScale * m_LocalScale[i];
        return m_Positions[i] + m_World[i] * (scale * m_ChildLocal[i]);
    }
    const Transform* node = m_Nodes[i];
    if (node == nullptr)
        return Vector3(0.0f);
    return node->m_Children.empty() ? node->GetPosition() : node->m_Children.front()->GetPosition();
}

// Undoes the parent's translation, rotation and scale in that order: p = (5, 0, 0) under an
// unturned parent at (1, 0, 0) with scale 2 becomes local (2, 0, 0). The world values hold only
// while the parent is as it was at the last Write; the local ones outlast its moves.
void TransformPose::Hand(std::uint32_t i, const Transform& node) const {
    const Vector3& p = m_Positions[i];
    node.m_LocalPosition = (m_InverseParent * (p - m_ParentPosition)) * m_InverseScale;
    node.m_LocalRotation = m_LocalFresh[i] != 0 ? m_Local[i] : m_InverseParent * m_World[i];
    node.m_WorldPosition = p;
    node.m_WorldRotation = m_World[i];
    node.m_WorldScale = m_ParentScale * m_LocalScale[i];
}

void TransformPose::Forget(std::uint32_t i, bool gone) {
    // The test keeps a second call for the same node from counting it twice in m_Unlinked.
    if (m_Linked[i] != 0) {
        m_Linked[i] = 0;
        ++m_Unlinked;
    }
    // A node that merely left stays listed, so the next Write can link it again.
    if (gone)
        m_Nodes[i] = nullptr;
}

// Fills the gap with the last entry, as the order of followers carries no meaning.
void TransformPose::ForgetFollower(const Transform& child) {
    auto it = std::find(m_Followers.begin(), m_Followers.end(), &child);
    if (it != m_Followers.end()) {
        *it = m_Followers.back();
        m_Followers.pop_back();
    }
}

}  // namespace engine
