/*
 * Keeps a node's local pose and a cached world pose, which is recomputed from the parent when it
 * is stale. Local setters store the value and mark the subtree stale; world setters bring the
 * parent up to date, derive the local value from it and leave the node itself fresh. A node can
 * also be driven by a TransformPose that hands it values lazily; writing its position, rotation or
 * scale first takes it out of that pose. Reparenting and reordering also report to
 * ObjectLifecycle, which keeps the scenes' root lists in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TransformPose.h"
#include "engine/core/detail/ObjectLifecycle.h"

namespace engine {

namespace {

// Divides per axis and gives 0 where the scale is 0, so a flattened parent yields finite local
// values: (4, 6, 2) by (2, 0, 1) is (2, 0, 2).
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    if (s.x == 1.0f && s.y == 1.0f && s.z == 1.0f)
        return v;  // the usual case, kept cheap
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// World rotations are kept unit length, so the conjugate is the inverse.
Quaternion Inverse(const Quaternion& q) {
    return glm::conjugate(q);
}

// Most rotations handed in are unit already (LookRotation, Euler); skip the square root then.
Quaternion Unit(const Quaternion& q) {
    float d = glm::dot(q, q);
    return std::fabs(d - 1.0f) < 1e-6f ? q : q * (1.0f / std::sqrt(d));
}

}  // namespace

// The true passed to Forget marks a node that is going away; LeavePose passes false for one that
// lives on.
Transform::~Transform() {
    if (m_Pose == nullptr)
        return;
    if (Follows())
        m_Pose->ForgetFollower(*this);
    else
        m_Pose->Forget(m_PoseIndex, true);
}

// Visits m_Walked rather than m_Children: children in a pose are left out of it and notice the
// move by the parent's version in TakePoseNow.
void Transform::MarkSubtreeDirty() {
    m_Dirty = true;
    for (Transform* child : m_Walked)
        child->MarkDirty();
}

// Const because it refreshes cached state on reads. A driven node first takes a pose it has not
// seen yet, then the version check decides whether the parent has moved since.
void Transform::TakePoseNow() const {
    if (Follows()) {
        // Its parent takes a new pose lazily too, and that moves the parent's version.
        if (m_Parent != nullptr)
            m_Parent->TakePose();
    } else if (m_PoseStamp != m_Pose->m_Stamp) {
        m_PoseStamp = m_Pose->m_Stamp;
        m_Pose->Hand(m_PoseIndex, *this);
        // This is the parent version the pose was made for, not the current one. With 7 here and 9
        // in the parent, the check below makes the node stale again.
        m_SeenParentVersion = m_Pose->m_ParentVersion;
        m_Dirty = false;
        ++m_Version;
    }
    // The parent's walk passes this node by; a changed version says the parent moved since, and
    // this node with it (stale already or not, as a walk's MarkDirty counts it).
    if (m_Parent != nullptr && m_Parent->m_Version != m_SeenParentVersion) {
        m_SeenParentVersion = m_Parent->m_Version;
        m_Dirty = true;
        ++m_Version;
    }
}

void Transform::LeavePose() {
    if (m_Pose == nullptr)
        return;
    // Brings the node up to date while m_Pose is still set; once it is cleared, a pose not yet
    // taken could no longer be handed over.
    UpdateWorld();
    TransformPose* pose = m_Pose;
    m_Pose = nullptr;
    if (Follows()) {
        pose->ForgetFollower(*this);
        // Back in its parent's walk, which a driven parent does not do: the parent leaves too.
        if (m_Parent != nullptr)
            m_Parent->LeavePose();
    } else {
        pose->Forget(m_PoseIndex, false);
    }
    // Without this the parent's dirty walk would miss the node from now on. It is appended, so the
    // order of m_Walked can differ from the sibling order.
    if (m_Parent != nullptr)
        m_Parent->m_Walked.push_back(this);
}

// Applies the parent's scale, then its rotation, then its position: under an unrotated parent at x
// = 10 with scale 2, local x = 3 lands at 16. UpdateWorld on the parent comes first, so a stale
// chain is resolved from the top down.
void Transform::RecomputeWorld() const {
    if (m_Parent == nullptr) {
        m_WorldPosition = m_LocalPosition;
        m_WorldRotation = m_LocalRotation;
        m_WorldScale = m_LocalScale;
    } else {
        m_Parent->UpdateWorld();
        const Vector3& ps = m_Parent->m_WorldScale;
        m_WorldPosition = m_Parent->m_WorldPosition + m_Parent->m_WorldRotation * (ps * m_LocalPosition);
        m_WorldRotation = m_Parent->m_WorldRotation * m_LocalRotation;
        m_WorldScale = ps * m_LocalScale;
    }
    m_Dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    LeavePose();
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    LeavePose();
    // Normalized because Inverse takes the conjugate, which is the inverse for unit rotations
    // only.
    m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    LeavePose();
    m_LocalScale = s;
    MarkDirty();
}

// Called by the world setters after they clear m_Dirty, so it leaves the node's own flag alone.
// The version tells children outside the walk, the loop tells the others.
void Transform::MarkChildrenDirty() {
    ++m_Version;
    for (Transform* child : m_Walked)
        child->MarkDirty();
}

// World writes know the node's new world pose exactly, so the node stays fresh and only its
// subtree goes stale; a chain written root to tip then reads back without recomputation.
void Transform::SetPosition(const Vector3& p) {
    LeavePose();
    if (m_Parent == nullptr) {
        m_LocalPosition = p;
        m_WorldRotation = m_LocalRotation;
        m_WorldScale = m_LocalScale;
    } else {
        m_Parent->UpdateWorld();
        const Transform& parent = *m_Parent;
        m_LocalPosition =
            SafeDivide(Inverse(parent.m_WorldRotation) * (p - parent.m_WorldPosition), parent.m_WorldScale);
        // One flag covers position, rotation and scale together, so these two must be right as
        // well before m_Dirty is cleared below.
        m_WorldRotation = parent.m_WorldRotation * m_LocalRotation;
        m_WorldScale = parent.m_WorldScale * m_LocalScale;
    }
    m_WorldPosition = p;
    m_Dirty = false;
    MarkChildrenDirty();
}

void Transform::SetRotation(const Quaternion& q) {
    LeavePose();
    Quaternion world = Unit(q);
    if (m_Parent == nullptr) {
        m_LocalRotation = world;
        m_WorldPosition = m_LocalPosition;
        m_WorldScale = m_LocalScale;
    } else {
        m_Parent->UpdateWorld();
        const Transform& parent = *m_Parent;
        m_LocalRotation = Inverse(parent.m_WorldRotation) * world;
        // Turning a node about its own origin changes neither its position nor its scale, so these
        // are refreshed only when they were stale.
        if (m_Dirty) {
            m_WorldPosition =
                parent.m_WorldPosition + parent.m_WorldRotation * (parent.m_WorldScale * m_LocalPosition);
            m_WorldScale = parent.m_WorldScale * m_LocalScale;
        }
    }
    m_WorldRotation = world;
    m_Dirty = false;
    MarkChildrenDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    LeavePose();
    Quaternion world = Unit(q);
    if (m_Parent == nullptr) {
        m_LocalPosition = p;
        m_LocalRotation = world;
        m_WorldScale = m_LocalScale;
    } else {
        m_Parent->UpdateWorld();
        const Transform& parent = *m_Parent;
        Quaternion inverseParent = Inverse(parent.m_WorldRotation);
        m_LocalPosition = SafeDivide(inverseParent * (p - parent.m_WorldPosition), parent.m_WorldScale);
        m_LocalRotation = inverseParent * world;
        m_WorldScale = parent.m_WorldScale * m_LocalScale;
    }
    m_WorldPosition = p;
    m_WorldRotation = world;
    m_Dirty = false;
    MarkChildrenDirty();
}

// Writes many nodes in one pass, reusing the parent's values while neighbours in the list share a
// parent, so siblings should be listed together. A parent in the list must come before its
// children, or writing it would move them off their given positions. Rotations are stored as given
// and must be unit length; where aimed is 0 the entry is not read and the node keeps its local
// rotation.
void Transform::SetWorldPoses(std::span<Transform* const> nodes, const Vector3* positions,
                              const Quaternion* rotations, const std::uint8_t* aimed) {
    // A root node is handled as a child of the identity, which gives its values exactly.
    const Transform* parent = nullptr;
    Vector3 parentPosition(0.0f), parentScale(1.0f), inverseScale(1.0f);
    Quaternion parentRotation(1, 0, 0, 0), inverseParent(1, 0, 0, 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        Transform& t = *nodes[i];
        t.LeavePose();
        if (i == 0 || t.m_Parent != parent) {
            parent = t.m_Parent;
            parentPosition = Vector3(0.0f);
            parentRotation = Quaternion(1, 0, 0, 0);
            parentScale = Vector3(1.0f);
            if (parent != nullptr) {
                parent->UpdateWorld();
                parentPosition = parent->m_WorldPosition;
                parentRotation = parent->m_WorldRotation;
                parentScale = parent->m_WorldScale;
            }
            inverseParent = Inverse(parentRotation);
            // Taken once per run of siblings, so that each node needs a multiplication only. A
            // parent scale of (2, 0, 4) gives (0.5, 0, 0.25), with the same zero rule as
            // SafeDivide.
            inverseScale = SafeDivide(Vector3(1.0f), parentScale);
        }
        const Vector3& p = positions[i];
        t.m_LocalPosition = (inverseParent * (p - parentPosition)) * inverseScale;
        if (aimed[i] != 0) {
            t.m_LocalRotation = inverseParent * rotations[i];
            t.m_WorldRotation = rotations[i];
        } else {
            t.m_WorldRotation = parentRotation * t.m_LocalRotation;
        }
        t.m_WorldScale = parentScale * t.m_LocalScale;
        t.m_WorldPosition = p;
        t.m_Dirty = false;
        t.MarkChildrenDirty();
    }
}

void Transform::SetUp(const Vector3& up) {
    Vector3 u = SafeNormalize(up);
    if (u == Vector3(0.0f))
        return;
    // Keeps the node facing as nearly as it can the way it did. If the old forward lies along the
    // new up, the projection vanishes and world forward stands in for it.
    Vector3 forward = ProjectOnPlane(GetForward(), u);
    if (glm::dot(forward, forward) < 1e-10f)
        forward = ProjectOnPlane(Vec3::Forward(), u);
    SetRotation(LookRotation(forward, u));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 direction = target - GetPosition();
    // The limit is on the squared length: a target closer than about 1e-6 gives no usable
    // direction, and the rotation stays as it was.
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    SetRotation(LookRotation(direction, worldUp));
}

// Multiplying on the left turns about the world axes, on the right about the node's own. The
// second case needs no world rotation, so it goes through the local setter.
void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToWorld) {
    Quaternion q = Euler(eulerDegrees);
    if (relativeToWorld) {
        SetRotation(q * GetRotation());
    } else {
        SetLocalRotation(GetLocalRotation() * q);
    }
}

void Transform::Translate(const Vector3& delta, bool relativeToWorld) {
    SetPosition(GetPosition() + (relativeToWorld ? delta : TransformDirection(delta)));
}

Matrix4x4 Transform::GetLocalToWorldMatrix() const {
    UpdateWorld();
    return TRS(m_WorldPosition, m_WorldRotation, m_WorldScale);
}

Matrix4x4 Transform::GetWorldToLocalMatrix() const {
    return glm::inverse(GetLocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return m_WorldPosition + m_WorldRotation * (m_WorldScale * p);
}

// Undoes TransformPoint in reverse order: position, rotation, scale. An axis with scale 0 gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    UpdateWorld();
    return SafeDivide(Inverse(m_WorldRotation) * (p - m_WorldPosition), m_WorldScale);
}

// Walks down one name at a time and returns null at the first name without a match. Empty parts
// and "." are skipped, so "/a//b/" finds the same node as "a/b", and an empty path returns this
// node. The first child of a name is taken without going back: if two are called "a", "a/b" looks
// only under the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node != nullptr) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".")
            continue;
        const Transform* next = nullptr;
        for (Transform* child : node->m_Children) {
            if (child->GetGameObject().GetName() == name) {
                next = child;
                break;
            }
        }
        node = next;
    }
    return const_cast<Transform*>(node);
}

// A root counts its place among its scene's roots; a template root has no scene and reports 0.
int Transform::GetSiblingIndex() const {
    if (m_Parent == nullptr) {
        if (Scene* scene = GetGameObject().GetScene()) {
            auto& roots = scene->roots;
            auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
            return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
        }
        return 0;
    }
    auto& siblings = m_Parent->m_Children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Does nothing for a root. The world pose is unaffected by sibling order, so nothing is marked
// stale.
void Transform::SetSiblingIndex(int index) {
    if (m_Parent == nullptr)
        return;
    if (m_Pose != nullptr && Follows())
        LeavePose();  // the parent's pose knows its first child
    auto& siblings = m_Parent->m_Children;
    ObjectLifecycle::NoteHierarchyChange(GetGameObject());
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The node is already out of the list, so the index counts the other siblings: in A, B, C, D,
    // moving A to 2 gives B, C, A, D. The clamp also lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->m_Parent != nullptr)
        t = t->m_Parent;
    return t;
}

// A node counts as a child of itself; SetParent relies on this to refuse making a node its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->m_Parent) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

// Unlinks and nothing more: the node is then in no root list and its world pose is not marked
// stale, which SetParent takes care of afterwards.
void Transform::DetachFromParent() {
    if (m_Parent == nullptr)
        return;
    if (m_Pose != nullptr && Follows())
        LeavePose();  // the parent's pose counted on this child
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    auto& walked = m_Parent->m_Walked;
    walked.erase(std::remove(walked.begin(), walked.end(), this), walked.end());
    m_Parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent)
        return;
    if (parent != nullptr && parent->IsChildOf(*this))
        return;  // would make a cycle
    // Neither a moved node nor one that gains a child can stay in a pose laid for siblings.
    LeavePose();
    if (parent != nullptr)
        parent->LeavePose();
    GameObject& go = GetGameObject();
    ObjectLifecycle::NoteHierarchyChange(go);  // the old root
    // Read before the links change, since afterwards the getters would answer for the new parent.
    Vector3 worldPosition = GetPosition();
    Quaternion worldRotation = GetRotation();
    Vector3 worldScale = GetLossyScale();

    Scene* oldScene = go.GetScene();
    if (m_Parent == nullptr) {
        if (oldScene != nullptr) {
            ObjectLifecycle::RemoveRoot(go);
        } else {
            ObjectLifecycle::RemoveTemplateRoot(go);
        }
    } else {
        DetachFromParent();
    }

    // Under a parent the node joins that parent's scene, or none if the parent is a template. As a
    // root it goes to the active scene, except that a persistent object stays persistent and a
    // template stays a template.
    Scene* newScene = nullptr;
    if (parent != nullptr) {
        m_Parent = parent;
        parent->m_Children.push_back(this);
        parent->m_Walked.push_back(this);
        newScene = parent->GetGameObject().GetScene();
    } else {
        newScene = oldScene != nullptr ? &ObjectLifecycle::ActiveScene() : nullptr;
        if (oldScene == &ObjectLifecycle::PersistentScene())
            newScene = oldScene;
        if (newScene != nullptr) {
            newScene->roots.push_back(&go);
        } else {
            ObjectLifecycle::AddTemplateRoot(go);
        }
    }
    if (newScene != oldScene)
        ObjectLifecycle::SetSceneRecursive(go, newScene);
    ObjectLifecycle::NoteHierarchyChange(go);  // the new root

    m_Dirty = false;  // force MarkDirty to walk the subtree under the new parent
    MarkDirty();
    // Otherwise the local values stay and the node moves with its new parent. The world scale is
    // turned back into a local one: 6 under a parent of scale 2 becomes 3.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = m_Parent ? m_Parent->GetLossyScale() : Vector3(1.0f);
        SetLocalScale(SafeDivide(worldScale, parentScale));
    }
    ObjectLifecycle::RefreshActive(go);
}

}  // namespace engine
