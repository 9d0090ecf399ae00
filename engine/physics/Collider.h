// Collider: the base of the box, sphere and capsule colliders (trigger flag, centre offset, bounds).
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/detail/ColliderShape.h"

namespace engine {

class Rigidbody;
namespace detail {
struct PhysicsProxy;
}

/// A collider takes part in physics while it is enabled on an active object of a loaded scene.
/// Disabling it (or deactivating or destroying its object) drops its contacts without an exit.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// Offset of the shape from the object's origin, in local space.
    const Vector3& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3& center);

    /// The world-space box that encloses the shape as it is placed now.
    Bounds GetBounds() const;
    /// The point of GetBounds() nearest to point.
    Vector3 ClosestPointOnBounds(const Vector3& point) const;
    /// The rigidbody on this object or the nearest parent that carries one, or nullptr.
    Rigidbody* GetAttachedRigidbody() const;

    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("IsTrigger", m_IsTrigger);
        v("Center", m_Center);
    }
    void OnEnable() override;
    void OnDisable() override;

    /// The shape with the lossy scale applied; sizes below the minimum are raised to it (logged once).
    detail::ColliderShape GetWorldShape(const Vector3& lossyScale) const;

protected:
    /// The shape in local units, unvalidated.
    virtual detail::ColliderShape GetLocalShape() const = 0;
    /// A size field changed: the physics shape is rebuilt at the next sync.
    void MarkShapeChanged();

private:
    friend struct detail::PhysicsProxy;
    friend class PhysicsWorldAccess;
    bool m_IsTrigger = false;
    Vector3 m_Center{0.0f};
    detail::PhysicsProxy* m_Proxy = nullptr;
    mutable bool m_WarnedSize = false;
};

}  // namespace engine
