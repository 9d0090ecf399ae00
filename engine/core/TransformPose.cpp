#include "engine/core/TransformPose.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {

Vector3 InverseScale(const Vector3& s) {
    auto inv = [](float a) { return a == 0.0f ? 0.0f : 1.0f / a; };
    if (s.x == 1.0f && s.y == 1.0f && s.z == 1.0f)
        return s;
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

void TransformPose::Bind(std::span<Transform* const> nodes) {
    Release();
    const size_t n = nodes.size();
    m_Nodes.assign(nodes.begin(), nodes.end());
    m_Linked.assign(n, 0);
    m_Unlinked = n;
    m_Parent = n > 0 && nodes[0] != nullptr ? nodes[0]->m_Parent : nullptr;
    m_Positions.resize(n);
    m_World.resize(n);
    m_Local.resize(n);
    m_LocalFresh.assign(n, 1);
    m_LocalScale.resize(n);
    m_Written = false;
    Relink();
}

void TransformPose::Release() {
    for (size_t i = 0; i < m_Nodes.size(); ++i) {
        if (m_Linked[i] != 0)
            m_Nodes[i]->LeavePose();
    }
    m_Nodes.clear();
    m_Linked.clear();
    m_Unlinked = 0;
    m_Parent = nullptr;
    m_Written = false;
}

bool TransformPose::Drives(std::span<Transform* const> nodes) const {
    return nodes.size() == m_Nodes.size() && std::equal(nodes.begin(), nodes.end(), m_Nodes.begin());
}

void TransformPose::Relink() {
    if (m_Parent == nullptr)
        return;
    for (size_t i = 0; i < m_Nodes.size(); ++i) {
        Transform* node = m_Nodes[i];
        if (m_Linked[i] != 0 || node == nullptr || node->m_Parent != m_Parent || !node->m_Children.empty())
            continue;
        node->LeavePose();  // from another pose
        node->UpdateWorld();
        m_Local[i] = node->m_LocalRotation;
        m_LocalFresh[i] = 1;
        m_LocalScale[i] = node->m_LocalScale;
        node->m_Pose = this;
        node->m_PoseIndex = static_cast<std::uint32_t>(i);
        node->m_PoseStamp = m_Stamp;
        node->m_SeenParentVersion = m_Parent->m_Version;
        auto& walked = m_Parent->m_Walked;
        walked.erase(std::remove(walked.begin(), walked.end(), node), walked.end());
        m_Linked[i] = 1;
        --m_Unlinked;
    }
}

void TransformPose::Write(const Vector3* positions, const Quaternion* rotations, const std::uint8_t* aimed) {
    const size_t n = m_Nodes.size();
    if (m_Unlinked > 0)
        Relink();
    if (m_Unlinked < n) {
        // Unaimed nodes keep the local turn of their last aimed Write, taken against its parent.
        for (size_t i = 0; i < n; ++i) {
            if (aimed[i] == 0 && m_LocalFresh[i] == 0) {
                m_Local[i] = m_InverseParent * m_World[i];
                m_LocalFresh[i] = 1;
            }
        }
        m_Parent->UpdateWorld();
        m_ParentPosition = m_Parent->m_WorldPosition;
        m_ParentRotation = m_Parent->m_WorldRotation;
        m_ParentScale = m_Parent->m_WorldScale;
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
    if (!m_Written || m_Unlinked > 0 || m_Nodes.empty() || m_Parent->m_Version != m_ParentVersion)
        return nullptr;
    if (m_MatricesStamp != m_Stamp) {
        m_MatricesStamp = m_Stamp;
        m_Matrices.resize(m_Nodes.size());
        for (size_t i = 0; i < m_Nodes.size(); ++i)
            m_Matrices[i] = TRS(m_Positions[i], m_World[i], m_ParentScale * m_LocalScale[i]);
    }
    return m_Matrices.data();
}

void TransformPose::Hand(std::uint32_t i, const Transform& node) const {
    const Vector3& p = m_Positions[i];
    node.m_LocalPosition = (m_InverseParent * (p - m_ParentPosition)) * m_InverseScale;
    node.m_LocalRotation = m_LocalFresh[i] != 0 ? m_Local[i] : m_InverseParent * m_World[i];
    node.m_WorldPosition = p;
    node.m_WorldRotation = m_World[i];
    node.m_WorldScale = m_ParentScale * m_LocalScale[i];
}

void TransformPose::Forget(std::uint32_t i, bool gone) {
    if (m_Linked[i] != 0) {
        m_Linked[i] = 0;
        ++m_Unlinked;
    }
    if (gone)
        m_Nodes[i] = nullptr;
}

}  // namespace engine
