/*
 * Ties a collider's life to the physics world and derives its world-space shape and bounds.
 * Enabling registers it, disabling or destroying unregisters it, and a changed field invalidates
 * it there. GetWorldShape takes the subclass's local shape, applies the scale and enforces a
 * minimum size; GetBounds builds on that result and on the current transform, so it does not need
 * a physics sync first.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

namespace {

// NaN, infinite, negative and too small values all become the minimum; changed is only ever set,
// so one flag can gather the result of several calls.
float Valid(float v, bool& changed) {
    if (std::isfinite(v) && v >= detail::kMinColliderSize)
        return v;
    changed = true;
    return detail::kMinColliderSize;
}

std::string Describe(const detail::ColliderShape& s) {
    std::ostringstream out;
    if (s.kind == detail::ColliderShape::Kind::Box) {
        out << "size (" << s.halfExtents.x * 2 << ", " << s.halfExtents.y * 2 << ", " << s.halfExtents.z * 2
            << ")";
    } else {
        out << "radius " << s.radius;
        if (s.kind == detail::ColliderShape::Kind::Capsule)
            out << ", height " << s.height;
    }
    return out.str();
}

}  // namespace

// Also runs for colliders that were never enabled or are already disabled, so Unregister has to
// accept one that is not registered.
Collider::~Collider() {
    detail::PhysicsWorld::Unregister(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (m_IsTrigger == isTrigger)
        return;
    m_IsTrigger = isTrigger;
    MarkShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (m_Center == center)
        return;
    m_Center = center;
    MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
    // A new shape may be invalid in a new way, so it gets its own log message.
    m_WarnedSize = false;
    detail::PhysicsWorld::Invalidate(*this);
}

void Collider::OnEnable() {
    detail::PhysicsWorld::Register(*this);
}

void Collider::OnDisable() {
    detail::PhysicsWorld::Unregister(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

detail::ColliderShape Collider::GetWorldShape(const Vector3& lossyScale) const {
    detail::ColliderShape local = GetLocalShape();
    detail::ColliderShape s = local;
    // A mirrored object has negative scale; sizes need only its magnitude.
    Vector3 scale = glm::abs(lossyScale);
    bool bad = false;
    switch (s.kind) {
        case detail::ColliderShape::Kind::Box:
            // The minimum applies to the full size, hence the doubling before the check and the
            // halving after it.
            s.halfExtents = Vector3(Valid(local.halfExtents.x * 2 * scale.x, bad),
                                    Valid(local.halfExtents.y * 2 * scale.y, bad),
                                    Valid(local.halfExtents.z * 2 * scale.z, bad)) *
                            0.5f;
            break;
        case detail::ColliderShape::Kind::Sphere:
            s.radius = Valid(local.radius * std::max({scale.x, scale.y, scale.z}), bad);
            break;
        case detail::ColliderShape::Kind::Capsule: {
            // An axis outside 0 to 2 falls back to Y, as it would index past the vector.
            int a = local.axis < 0 || local.axis > 2 ? 1 : local.axis;
            s.axis = a;
            // The larger scale of the two other axes; for Y (1) these are 2 and 0, that is Z and
            // X.
            float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            s.radius = Valid(local.radius * across, bad);
            // The length never drops below the two caps. Radius 0.5 and height 2 along Y at scale
            // (3, 1, 1) give radius 1.5 and height 3, which is a sphere.
            s.height = std::max(Valid(local.height * scale[a], bad), 2 * s.radius);
            break;
        }
    }
    if (bad && !m_WarnedSize) {
        m_WarnedSize = true;
        Log::Error(std::string(GetTypeName()) + " on '" + GetGameObject().GetName() + "' has an invalid " +
                   Describe(local) + " at scale (" + std::to_string(lossyScale.x) + ", " +
                   std::to_string(lossyScale.y) + ", " + std::to_string(lossyScale.z) + "); using " +
                   Describe(s));
    }
    return s;
}

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    detail::ColliderShape s = GetWorldShape(t.GetLossyScale());
    Vector3 half(0.0f);
    switch (s.kind) {
        case detail::ColliderShape::Kind::Box:
            half = s.halfExtents;
            break;
        case detail::ColliderShape::Kind::Sphere:
            half = Vector3(s.radius);
            break;
        case detail::ColliderShape::Kind::Capsule:
            half = Vector3(s.radius);
            half[s.axis] = s.height * 0.5f;
            break;
    }
    // The rotated box's extents along world axes: |R| * half.
    glm::mat3 r = glm::mat3_cast(t.GetRotation());
    // Column col of r is the world direction of that local axis. Half sizes (2, 1, 1) turned 45
    // degrees about Y give about 2.12 on X and Z, and 1 on Y.
    Vector3 extents(0.0f);
    for (int col = 0; col < 3; ++col)
        extents += glm::abs(r[col]) * half[col];
    // Rotation does not change a sphere, but the loop above would have enlarged its box.
    if (s.kind == detail::ColliderShape::Kind::Sphere)
        extents = Vector3(s.radius);
    // The offset uses the signed scale, unlike the sizes, so mirroring an object moves the shape
    // to the other side.
    Vector3 center = t.GetPosition() + t.GetRotation() * (m_Center * t.GetLossyScale());
    Bounds b;
    b.Center = center;
    b.Extents = extents;
    return b;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& point) const {
    return GetBounds().ClosestPoint(point);
}

}  // namespace engine
