// The world's proxies: made, rebuilt and removed as colliders and rigidbodies come, change and go.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

// The group is one bit per layer, so layer 5 gives 32; the unsigned shift keeps layer 31 valid.
// The mask of -1 accepts every group, so the layer matrix is not applied here.
void AddToWorld(World& w, PhysicsProxy& p) {
    int group = static_cast<int>(1u << p.layer);
    if (p.dynamic) {
        w.world.addRigidBody(static_cast<btRigidBody*>(p.object), group, -1);
    } else {
        w.world.addCollisionObject(p.object, group, -1);
    }
    p.inWorld = true;
}

void RemoveFromWorld(World& w, PhysicsProxy& p) {
    if (!p.inWorld)
        return;
    // Asks Bullet for the object's type instead of reading p.dynamic, so a loose rigid body is
    // removed properly whichever way it was added.
    if (auto* body = btRigidBody::upcast(p.object)) {
        w.world.removeRigidBody(body);
    } else {
        w.world.removeCollisionObject(p.object);
    }
    p.inWorld = false;
}

// Takes the object out of Bullet's world, saves what a rebuild needs, clears the pointers back to
// the proxy and frees it. Accepts null. The caller's pointer is dead afterwards.
void DestroyProxy(World& w, PhysicsProxy* p) {
    if (p == nullptr)
        return;
    RemoveFromWorld(w, *p);
    if (p->dynamic && p->rigidbody != nullptr && p->kind != PhysicsProxy::Kind::Loose) {
        auto* body = static_cast<btRigidBody*>(p->object);
        // Kept on the rigidbody so that FinishBody can give them to the next body; otherwise every
        // rebuild would stop a moving object.
        PhysicsWorldAccess::StoredVelocity(*p->rigidbody) = FromBt(body->getLinearVelocity());
        PhysicsWorldAccess::StoredAngular(*p->rigidbody) = FromBt(body->getAngularVelocity());
        // Cleared only if it still names this proxy, so that another proxy's claim on the
        // rigidbody survives.
        if (PhysicsWorldAccess::Body(*p->rigidbody) == p)
            PhysicsWorldAccess::Body(*p->rigidbody) = nullptr;
    }
    if (p->collider != nullptr && PhysicsWorldAccess::Proxy(*p->collider) == p) {
        PhysicsWorldAccess::Proxy(*p->collider) = nullptr;
    }
    w.proxies.erase(std::remove(w.proxies.begin(), w.proxies.end(), p), w.proxies.end());
    w.syncStale = true;
    // Erasing the owning entry frees the proxy, so this has to be the last step.
    auto it = std::find_if(w.storage.begin(), w.storage.end(), [p](const auto& s) { return s.get() == p; });
    if (it != w.storage.end())
        w.storage.erase(it);
}

static std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet keeps a box's margin inside it: a thin box needs a thinner margin.
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // With a smallest half extent of 0.02, for example, the margin is capped at 0.01.
            float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::min(box->getMargin(), thinnest * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule: {
            // The height includes both round caps, while Bullet wants only the part between them.
            // Height 2 with radius 0.5 gives 1; height 0.8 with the same radius gives 0, which is
            // a sphere.
            float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
            if (s.axis == 0)
                return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.axis == 2)
                return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
    }
    // Reached only by a kind outside the cases above.
    return std::make_unique<btSphereShape>(0.5f);
}

// Bullet shapes sit around the object's origin, so the collider's centre goes into the pose:
// scaled first, then rotated, then added to the position. WriteBack undoes exactly this, so the
// two must change together.
btTransform PoseOf(const PhysicsProxy& p) {
    const Transform& t = *p.transform;
    const Quaternion& rot = t.GetRotation();
    Vector3 pos = t.GetPosition() + rot * (p.center * t.GetLossyScale());
    return btTransform(ToBt(rot), ToBt(pos));
}

// Bullet's damping is the share of velocity lost per second, applied as a power of the step time,
// so this gives a decay of exp(-drag * time). Drag 1 becomes about 0.632, leaving 37% after one
// second. Negative drag counts as 0.
static float DampingOf(float drag) {
    return 1.0f - std::exp(-std::max(0.0f, drag));
}

void ApplyBodySettings(World& w, PhysicsProxy& p, Rigidbody& rb) {
    auto* body = static_cast<btRigidBody*>(p.object);
    // Bullet treats a mass of 0 as a static body, so a mass of zero or less becomes a tiny
    // positive one.
    float mass = rb.GetMass() > 0 ? rb.GetMass() : 1e-4f;
    btVector3 inertia(0, 0, 0);
    p.shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->setDamping(DampingOf(rb.GetDrag()), DampingOf(rb.GetAngularDrag()));
    int c = rb.GetConstraints();
    // A factor of 0 blocks movement along that world axis: FreezePositionY alone gives (1, 0, 1).
    body->setLinearFactor(btVector3((c & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                    (c & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                    (c & RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3((c & RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                     (c & RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                     (c & RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    // Bullet overwrites a body's gravity when the body is added to the world and when the world's
    // gravity changes. The flag prevents that, so zero gravity lasts.
    if (rb.GetUseGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(w.gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be recomputed
    // from it.
    body->updateInertiaTensor();
}

// Each proxy has its own heap block, owned by w.storage, so pointers to it stay valid as the
// vectors grow. w.proxies only refers to it.
PhysicsProxy* NewProxy(World& w) {
    w.storage.push_back(std::make_unique<PhysicsProxy>());
    PhysicsProxy* p = w.storage.back().get();
    w.proxies.push_back(p);
    w.syncStale = true;
    return p;
}

// Mass and inertia are placeholders that FinishBody replaces; a mass above zero keeps the body
// from starting out static. There is no motion state, since WriteBack reads the pose directly. The
// shape is not owned and must outlive the body.
static std::unique_ptr<btRigidBody> MakeBody(btCollisionShape* shape, const btTransform& pose) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
    info.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(info);
    // The body never falls asleep, so a change in velocity or gravity takes effect without waking
    // it.
    body->setActivationState(DISABLE_DEACTIVATION);
    return body;
}

// Runs before AddToWorld, so that the gravity flag is already set when Bullet adds the body.
static void FinishBody(World& w, PhysicsProxy& p, Rigidbody& rb) {
    auto* body = static_cast<btRigidBody*>(p.object);
    ApplyBodySettings(w, p, rb);
    body->setLinearVelocity(ToBt(PhysicsWorldAccess::StoredVelocity(rb)));
    body->setAngularVelocity(ToBt(PhysicsWorldAccess::StoredAngular(rb)));
    PhysicsWorldAccess::Body(rb) = &p;
}

// The search ends at the nearest rigidbody upwards. If that one is disabled or being destroyed the
// answer is null, even if a live one sits higher up.
static Rigidbody* LiveAttachedBody(const engine::Collider& c) {
    for (const Transform* t = &c.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>()) {
            return rb->IsActiveAndEnabled() && !rb->IsDestroying() ? rb : nullptr;
        }
    }
    return nullptr;
}

// Replaces the collider's proxy with one of three things: the rigidbody's dynamic body, a
// kinematic object that follows its transform, or a static object when no live rigidbody is
// attached.
static void BuildColliderProxy(World& w, engine::Collider& c) {
    DestroyProxy(w, PhysicsWorldAccess::Proxy(c));
    Rigidbody* rb = LiveAttachedBody(c);
    PhysicsProxy* p = NewProxy(w);
    p->kind = PhysicsProxy::Kind::Collider;
    p->collider = &c;
    p->rigidbody = rb;
    p->transform = &c.GetTransform();
    p->trigger = c.GetIsTrigger();
    p->layer = c.GetGameObject().GetLayer() & 31;
    p->id = c.GetInstanceID();
    p->scale = c.GetTransform().GetLossyScale();
    p->center = c.GetCenter();
    p->version = c.GetTransform().GetVersion();
    p->shape = MakeShape(c.GetWorldShape(p->scale));
    btTransform pose = PoseOf(*p);

    bool asBody = false;
    // Only a solid collider on the rigidbody's own object can become its body, and only one can. A
    // second one there, or one on a child, becomes a kinematic object.
    if (rb != nullptr && !rb->GetIsKinematic() && !p->trigger && &rb->GetGameObject() == &c.GetGameObject()) {
        PhysicsProxy* current = PhysicsWorldAccess::Body(*rb);
        if (current == nullptr || current->kind == PhysicsProxy::Kind::BodyOnly) {
            DestroyProxy(w, current);
            asBody = true;
        }
    }
    if (asBody) {
        auto body = MakeBody(p->shape.get(), pose);
        p->object = body.get();
        p->owned = std::move(body);
        p->dynamic = true;
        p->object->setUserPointer(p);
        FinishBody(w, *p, *rb);
    } else {
        p->owned = std::make_unique<btCollisionObject>();
        p->object = p->owned.get();
        p->object->setCollisionShape(p->shape.get());
        p->object->setWorldTransform(pose);
        int flags =
            rb != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (p->trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p->object->setCollisionFlags(flags);
        p->object->setActivationState(ISLAND_SLEEPING);
        p->object->setUserPointer(p);
    }
    if (p->trigger)
        p->object->setCollisionFlags(p->object->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
    PhysicsWorldAccess::Proxy(c) = p;
    AddToWorld(w, *p);
}

// A dynamic rigidbody without a solid collider of its own still moves: a point-like body.
static void BuildBodyOnly(World& w, Rigidbody& rb) {
    PhysicsProxy* p = NewProxy(w);
    p->kind = PhysicsProxy::Kind::BodyOnly;
    p->rigidbody = &rb;
    p->transform = &rb.GetTransform();
    p->dynamic = true;
    p->layer = rb.GetGameObject().GetLayer() & 31;
    p->version = rb.GetTransform().GetVersion();
    p->shape = std::make_unique<btSphereShape>(0.05f);
    auto body = MakeBody(p->shape.get(), PoseOf(*p));
    // Without contact response the small sphere pushes nothing and is stopped by nothing; it
    // serves to give the body inertia and a pose.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    p->object = body.get();
    p->owned = std::move(body);
    p->object->setUserPointer(p);
    FinishBody(w, *p, rb);
    AddToWorld(w, *p);
}

// The first loop finds colliders bound to this rigidbody, even if they have since moved out from
// under it; the second finds those below it that may bind now. Many are queued twice, which
// ProcessPending sorts out.
void InvalidateAttached(World& w, Rigidbody& rb) {
    for (PhysicsProxy* p : w.proxies) {
        if (p->kind == PhysicsProxy::Kind::Collider && p->rigidbody == &rb)
            w.pendingColliders.emplace_back(p->collider);
    }
    for (engine::Collider* c : rb.GetGameObject().GetComponentsInChildren<engine::Collider>()) {
        if (c->IsActiveAndEnabled())
            w.pendingColliders.emplace_back(c);
    }
    w.bodiesPending = true;
}

// Colliders come first because one of them may become a rigidbody's body. Only then do
// non-kinematic rigidbodies still without one get a BodyOnly proxy.
void ProcessPending(World& w) {
    if (!w.pendingColliders.empty()) {
        std::vector<Ref<engine::Collider>> pending;
        pending.swap(w.pendingColliders);
        // Sorting puts dead references first and duplicates side by side: ids 7, 3, dead, 7 become
        // dead, 3, 7, 7, so 3 and 7 are each built once. It also makes the lowest id in the batch
        // the first to claim a rigidbody, whatever the order of queuing.
        std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
            uint64_t ia = a ? a->GetInstanceID() : 0, ib = b ? b->GetInstanceID() : 0;
            return ia < ib;
        });
        engine::Collider* last = nullptr;
        for (const auto& ref : pending) {
            engine::Collider* c = ref.Get();
            if (c == nullptr || c == last)
                continue;
            last = c;
            if (!c->IsActiveAndEnabled() || c->IsDestroying()) {
                DestroyProxy(w, PhysicsWorldAccess::Proxy(*c));
                continue;
            }
            BuildColliderProxy(w, *c);
        }
    }
    if (w.bodiesPending) {
        w.bodiesPending = false;
        for (Rigidbody* rb : w.bodies) {
            if (!rb->GetIsKinematic() && PhysicsWorldAccess::Body(*rb) == nullptr)
                BuildBodyOnly(w, *rb);
        }
    }
}

}  // namespace engine::detail
