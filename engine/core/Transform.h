// Transform: position, rotation and scale in a parent-child hierarchy, with cached world values.
// A write marks the subtree stale (stopping at nodes already stale); a read recomputes only the
// stale nodes on the way up, so writing a chain of bones costs O(chain) per frame. A node driven by
// a TransformPose takes its values from the pose when read; the parent's dirty walk passes it by.
// So do the childless children of a driven node: they compare their parent's version on read.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class TransformPose;

class Transform final : public Component {
    POLYPOD_COMPONENT(Transform)
public:
    ~Transform() override;

    Transform* GetParent() const { return m_Parent; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const { return m_Children[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& GetChildren() const { return m_Children; }
    /// A descendant by a "/"-separated path of names ("HeadObj/Head/Tip"), inactive ones included.
    Transform* Find(std::string_view path) const;
    /// The component of type T on the descendant at path, or nullptr when either is missing.
    template <class T>
    T* FindComponent(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* GetRoot();
    bool IsChildOf(const Transform& ancestor) const;

    const Vector3& GetLocalPosition() const {
        TakePose();
        return m_LocalPosition;
    }
    const Quaternion& GetLocalRotation() const {
        TakePose();
        return m_LocalRotation;
    }
    const Vector3& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    /// Degrees, each in [0, 360).
    Vector3 GetLocalEulerAngles() const { return ToEuler(GetLocalRotation()); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

    const Vector3& GetPosition() const {
        UpdateWorld();
        return m_WorldPosition;
    }
    const Quaternion& GetRotation() const {
        UpdateWorld();
        return m_WorldRotation;
    }
    /// World scale ignoring shear (parent scales multiplied per axis).
    const Vector3& GetLossyScale() const {
        UpdateWorld();
        return m_WorldScale;
    }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return ToEuler(GetRotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// For each i, SetPositionAndRotation(positions[i], rotations[i]) on nodes[i] when aimed[i],
    /// else SetPosition(positions[i]); rotations must be unit length. Runs of nodes under one
    /// parent (a chain of sibling bones) read and invert that parent once.
    static void SetWorldPoses(std::span<Transform* const> nodes, const Vector3* positions,
                              const Quaternion* rotations, const std::uint8_t* aimed);

    Vector3 GetForward() const { return GetRotation() * Vec3::Forward(); }
    Vector3 GetRight() const { return GetRotation() * Vec3::Right(); }
    Vector3 GetUp() const { return GetRotation() * Vec3::Up(); }
    void SetForward(const Vector3& forward) { SetRotation(LookRotation(forward, Vec3::Up())); }
    void SetUp(const Vector3& up);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::Up()) {
        LookAt(target.GetPosition(), worldUp);
    }
    /// Rotates by Euler degrees in local space (or world space when relativeToWorld).
    void Rotate(const Vector3& eulerDegrees, bool relativeToWorld = false);
    void Translate(const Vector3& delta, bool relativeToWorld = false);

    Matrix4x4 GetLocalToWorldMatrix() const;
    Matrix4x4 GetWorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(GetRotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return GetRotation() * (GetLossyScale() * v); }

    /// Bumped on every change of this node's world values; lets renderers skip unchanged nodes.
    uint32_t GetVersion() const {
        TakePose();
        return m_Version;
    }
    /// The pose driving this node, or nullptr when its own values are written directly.
    const TransformPose* GetPose() const { return m_Pose; }

private:
    friend class GameObject;
    friend class ObjectLifecycle;
    friend class TransformPose;
    void MarkDirty() {
        ++m_Version;
        // A stale node's subtree is stale already, so the walk stops there.
        if (!m_Dirty)
            MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    void MarkChildrenDirty();
    void UpdateWorld() const {
        TakePose();
        if (m_Dirty)
            RecomputeWorld();
    }
    void TakePose() const {
        if (m_Pose != nullptr)
            TakePoseNow();
    }
    void TakePoseNow() const;
    // m_PoseIndex of a child of a driven node: it follows its parent, it has no values in the pose.
    static constexpr uint32_t kFollows = 0xFFFFFFFFu;
    bool Follows() const { return m_PoseIndex == kFollows; }
    /// Hands a pose-driven node its latest values and makes it an ordinary node again, before a
    /// direct write or a change of parent or children.
    void LeavePose();
    void RecomputeWorld() const;
    void DetachFromParent();

    // The fields the dirty walk touches come first, so a visit costs one or two cache lines.
    mutable bool m_Dirty = true;
    mutable uint32_t m_Version = 0;
    TransformPose* m_Pose = nullptr;
    Transform* m_Parent = nullptr;
    // The children the dirty walk visits: all but the pose-driven ones, which compare this node's
    // version instead, so a moving body does not touch every bone it carries.
    std::vector<Transform*> m_Walked;

    mutable Vector3 m_WorldPosition{0.0f};
    mutable Quaternion m_WorldRotation{1, 0, 0, 0};
    mutable Vector3 m_WorldScale{1.0f};
    // Pose-driven nodes take these from their pose when read, hence mutable.
    mutable Vector3 m_LocalPosition{0.0f};
    mutable Quaternion m_LocalRotation{1, 0, 0, 0};
    Vector3 m_LocalScale{1.0f};
    std::vector<Transform*> m_Children;

    uint32_t m_PoseIndex = 0;
    mutable uint32_t m_PoseStamp = 0;          // the pose's stamp last taken
    mutable uint32_t m_SeenParentVersion = 0;  // the parent's version the values were taken against
};

}  // namespace engine
