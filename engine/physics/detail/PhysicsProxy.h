// Internal: what the world keeps for each collider, body-only rigidbody and loose body, and the
// access to the private handles of colliders and rigidbodies. Physics .cpp files only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderShape.h"

namespace engine {

// The friend of Collider and Rigidbody: the world reaches their private handles through it.
class PhysicsWorldAccess {
public:
    static detail::PhysicsProxy*& Proxy(Collider& c) { return c.m_Proxy; }
    static detail::PhysicsProxy*& Body(Rigidbody& r) { return r.m_Body; }
    static Vector3& StoredVelocity(Rigidbody& r) { return r.m_Velocity; }
    static Vector3& StoredAngular(Rigidbody& r) { return r.m_AngularVelocity; }
};

namespace detail {

struct PhysicsProxy {
    enum class Kind { Collider, BodyOnly, Loose };
    Kind kind = Kind::Collider;
    engine::Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the attached rigidbody (Collider) or the owner (BodyOnly)
    Transform* transform = nullptr;
    bool trigger = false;
    bool dynamic = false;  // a btRigidBody the solver moves
    int layer = 0;
    uint64_t id = 0;
    uint32_t version = 0;
    Vector3 scale{1.0f};
    Vector3 center{0.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> owned;
    btCollisionObject* object = nullptr;
    bool inWorld = false;
};

inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o == nullptr ? nullptr : static_cast<PhysicsProxy*>(o->getUserPointer());
}

}  // namespace detail
}  // namespace engine
