// The world's bookkeeping: proxies for colliders and rigidbodies, their sync with transforms,
// the step, and the layer and gravity settings. Queries live in PhysicsQueries.cpp, the trigger
// contacts in ContactTracker.cpp, the layer matrix in LayerSettings.cpp.
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

// Holds the one world, and stays empty until something needs it and again after a reset. Code that
// must not create a world, such as the Unregister methods, tests this slot instead of calling W().
std::unique_ptr<World>& WorldSlot() {
    static std::unique_ptr<World> world;
    return world;
}

// Creates the world on demand, so the reference is valid even on the first call or right after a
// reset. Don't keep it across a reset, which frees the world.
World& W() {
    PhysicsWorld::EnsureCreated();
    return *WorldSlot();
}

namespace {

// Carries a transform change over to the Bullet object. Layers are masked to 0..31 exactly as when
// the proxy was built, so layer 33 compares as 1 on both sides.
void SyncProxy(World& w, PhysicsProxy& p) {
    const Transform& t = *p.transform;
    int layer = (p.collider ? p.collider->GetGameObject().GetLayer() : t.GetGameObject().GetLayer()) & 31;
    if (t.GetVersion() == p.version && layer == p.layer)
        return;
    // Scale is baked into the collision shape and the layer into the broadphase group, so neither
    // can be patched in place. The collider is queued for a rebuild, and p.version stays old
    // because the rebuild replaces this proxy.
    if (p.kind == PhysicsProxy::Kind::Collider && (layer != p.layer || t.GetLossyScale() != p.scale)) {
        w.pendingColliders.emplace_back(p.collider);
        return;
    }
    // Recorded before the finite check, so a broken transform is not tried again until it changes
    // once more.
    p.version = t.GetVersion();
    btTransform pose = PoseOf(p);
    if (!Finite(FromBt(pose.getOrigin())))
        return;  // a broken transform: keep the last good pose
    p.object->setWorldTransform(pose);
    // A dynamic body also keeps an interpolation pose, and setCenterOfMassTransform refreshes its
    // world inertia tensor for the new rotation. Velocities are left alone, so moving the
    // transform doesn't stop the body.
    if (p.dynamic) {
        auto* body = static_cast<btRigidBody*>(p.object);
        body->setInterpolationWorldTransform(pose);
        body->setCenterOfMassTransform(pose);
    }
    // Without this the broadphase would keep the box of the old pose until the next step, and
    // queries made before then could miss the object.
    if (p.inWorld)
        w.world.updateSingleAabb(p.object);
}

// The inverse of PoseOf: takes the scaled, rotated centre offset off the body's origin to get the
// transform's position. With no rotation, centre (0, 1, 0) and scale 2, a body at height 5 puts
// the transform at height 3.
void WriteBack(PhysicsProxy& p) {
    auto* body = static_cast<btRigidBody*>(p.object);
    const btTransform& pose = body->getWorldTransform();
    Quaternion rot = FromBt(pose.getRotation());
    Vector3 origin = FromBt(pose.getOrigin());
    Transform& t = *p.transform;
    if (!Finite(origin) || !std::isfinite(rot.w)) {
        Log::Error("Rigidbody on '" + t.GetGameObject().GetName() +
                   "' lost its pose; reset to its transform");
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        p.version = t.GetVersion() + 1;  // forces a sync from the transform
        return;
    }
    Vector3 pos = origin - rot * (p.center * t.GetLossyScale());
    t.SetPositionAndRotation(pos, rot);
    // SetPositionAndRotation is our own change. Taking the version after it keeps the next sync
    // from pushing the same pose back as if someone had moved the object.
    p.version = t.GetVersion();
}

// This step's touching pairs with a trigger among them, from Bullet's contact manifolds.
std::vector<Contact> TouchingTriggerPairs(World& w) {
    std::vector<Contact> current;
    int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        PhysicsProxy* a = ProxyOf(m->getBody0());
        PhysicsProxy* b = ProxyOf(m->getBody1());
        // Loose and BodyOnly proxies have no collider to report, so pairs with them are left out.
        if (a == nullptr || b == nullptr || a->kind != PhysicsProxy::Kind::Collider ||
            b->kind != PhysicsProxy::Kind::Collider || !(a->trigger || b->trigger)) {
            continue;
        }
        bool touching = false;
        // Bullet keeps contact points for shapes that are near but still apart, with a positive
        // distance. One point at or below zero is enough to count as touching.
        for (int k = 0; k < m->getNumContacts() && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() <= 0;
        if (!touching)
            continue;
        // Bullet may list the two bodies in either order. Sorting by id gives a pair the same key
        // every step: (9, 4) and (4, 9) both become (4, 9).
        if (a->id > b->id)
            std::swap(a, b);
        current.push_back(
            Contact{a->id, b->id, Ref<engine::Collider>(a->collider), Ref<engine::Collider>(b->collider)});
    }
    return current;
}

// Stays set when the reset hook empties the world, so a world created later doesn't install the
// hooks twice.
bool g_HooksInstalled = false;

}  // namespace

// Brings Bullet up to date with the scene. Pending rebuilds go first, since they create and free
// proxies and so make the sync list stale. The loop itself only queues rebuilds and frees nothing,
// so its entries stay valid. Without full, an entry whose transform version is unchanged is
// skipped, so a layer change that leaves the version alone is noticed only by a full sync.
void SyncAll(World& w, bool full) {
    ProcessPending(w);
    if (w.syncStale) {
        w.sync.clear();
        for (PhysicsProxy* p : w.proxies) {
            // Loose proxies are given no transform by AddLooseBody, so there is nothing to sync
            // them with.
            if (p->kind != PhysicsProxy::Kind::Loose)
                w.sync.push_back(SyncEntry{p->transform, p->version, p});
        }
        w.syncStale = false;
    }
    for (SyncEntry& e : w.sync) {
        if (full || e.transform->GetVersion() != e.version) {
            SyncProxy(w, *e.proxy);
            e.version = e.proxy->version;
        }
    }
    if (!w.pendingColliders.empty() || w.bodiesPending) {
        ProcessPending(w);  // scale or layer changes found above
    }
}

void PhysicsWorld::InstallHooks() {
    if (g_HooksInstalled)
        return;
    g_HooksInstalled = true;
    // Simulate would create a world through W(). Testing the slot first keeps a program without
    // physics objects from getting one.
    Engine::AddHook(FrameHook::PhysicsStep, [] {
        if (WorldSlot())
            Simulate(Time::GetFixedDeltaTime());
    });
    Engine::AddResetHook([] { WorldSlot().reset(); });
}

// A world made after a reset loads the layer settings again, since the matrix lives in the world
// and went with the old one.
void PhysicsWorld::EnsureCreated() {
    InstallHooks();
    auto& slot = WorldSlot();
    if (!slot) {
        slot = std::make_unique<World>();
        slot->layers.Load();
    }
}

bool PhysicsWorld::Exists() {
    return WorldSlot() != nullptr;
}

// Only queues the collider. Its proxy is built by the next ProcessPending, so several changes
// before a sync cost one rebuild.
void PhysicsWorld::Register(Collider& collider) {
    W().pendingColliders.emplace_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    auto& slot = WorldSlot();
    if (!slot)
        return;
    World& w = *slot;
    PhysicsProxy* p = PhysicsWorldAccess::Proxy(collider);
    w.contacts.Drop(collider.GetInstanceID());
    if (p != nullptr) {
        // Read before DestroyProxy, which frees p.
        Rigidbody* rb = p->dynamic ? p->rigidbody : nullptr;
        DestroyProxy(w, p);
        // DestroyProxy has cleared the rigidbody's body, so the next ProcessPending gives it a
        // BodyOnly one, which takes over the stored velocities.
        if (rb != nullptr)
            w.bodiesPending = true;  // the body needs another shape
    }
    w.pendingColliders.erase(std::remove_if(w.pendingColliders.begin(), w.pendingColliders.end(),
                                            [&](const auto& r) { return r.Get() == &collider; }),
                             w.pendingColliders.end());
}

void PhysicsWorld::Invalidate(Collider& collider) {
    if (!collider.IsActiveAndEnabled())
        return;
    W().pendingColliders.emplace_back(&collider);
    if (PhysicsProxy* p = PhysicsWorldAccess::Proxy(collider); p && p->dynamic)
        W().bodiesPending = true;
}

// The list keeps a raw pointer, so Unregister must run before the rigidbody is freed.
void PhysicsWorld::Register(Rigidbody& body) {
    World& w = W();
    w.bodies.push_back(&body);
    InvalidateAttached(w, body);
}

// The rigidbody leaves w.bodies first, so that no later ProcessPending builds a body for it. After
// that, no proxy may still point to it: dynamic ones are destroyed, the others just lose the
// pointer.
void PhysicsWorld::Unregister(Rigidbody& body, bool dying) {
    auto& slot = WorldSlot();
    if (!slot)
        return;
    World& w = *slot;
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), &body), w.bodies.end());
    PhysicsProxy* own = PhysicsWorldAccess::Body(body);
    if (own != nullptr && own->kind == PhysicsProxy::Kind::BodyOnly)
        DestroyProxy(w, own);
    // Walks a copy, because DestroyProxy erases from w.proxies.
    for (PhysicsProxy* p : std::vector<PhysicsProxy*>(w.proxies)) {
        if (p->kind == PhysicsProxy::Kind::Collider && p->rigidbody == &body) {
            if (p->dynamic) {
                DestroyProxy(w, p);  // rebuilt below as a static collider
            } else {
                p->rigidbody = nullptr;
            }
        }
    }
    PhysicsWorldAccess::Body(body) = nullptr;
    if (dying)
        return;  // the hierarchy is being torn down
    for (Collider* c : body.GetGameObject().GetComponentsInChildren<Collider>()) {
        if (c->IsActiveAndEnabled())
            w.pendingColliders.emplace_back(c);
    }
}

// A BodyOnly proxy is destroyed at once, since no collider rebuild would replace it; its
// velocities are stored, and InvalidateAttached asks for a new body where one is needed.
void PhysicsWorld::Invalidate(Rigidbody& body) {
    if (!body.IsActiveAndEnabled())
        return;
    World& w = W();
    if (PhysicsProxy* own = PhysicsWorldAccess::Body(body)) {
        if (own->kind == PhysicsProxy::Kind::BodyOnly)
            DestroyProxy(w, own);
    }
    InvalidateAttached(w, body);
}

// Does nothing while the rigidbody has no body. FinishBody applies the current settings when one
// is built.
void PhysicsWorld::ApplySettings(Rigidbody& body) {
    auto& slot = WorldSlot();
    if (!slot)
        return;
    if (PhysicsProxy* p = PhysicsWorldAccess::Body(body))
        ApplyBodySettings(*slot, *p, body);
}

// Returns false and leaves both outputs untouched when there is no body, as for a kinematic
// rigidbody or one still waiting for its first sync.
bool PhysicsWorld::GetVelocities(const Rigidbody& body, Vector3& linear, Vector3& angular) {
    PhysicsProxy* p = PhysicsWorldAccess::Body(const_cast<Rigidbody&>(body));
    if (p == nullptr || !WorldSlot())
        return false;
    auto* rb = static_cast<btRigidBody*>(p->object);
    linear = FromBt(rb->getLinearVelocity());
    angular = FromBt(rb->getAngularVelocity());
    return true;
}

void PhysicsWorld::SetVelocities(Rigidbody& body, const Vector3& linear, const Vector3& angular) {
    PhysicsProxy* p = PhysicsWorldAccess::Body(body);
    if (p == nullptr || !WorldSlot())
        return;
    auto* rb = static_cast<btRigidBody*>(p->object);
    rb->setLinearVelocity(ToBt(linear));
    rb->setAngularVelocity(ToBt(angular));
}

// Clients are kept as raw pointers and must be removed before they are destroyed.
void PhysicsWorld::AddStepClient(PhysicsStepClient* client) {
    W().clients.push_back(client);
}

void PhysicsWorld::RemoveStepClient(PhysicsStepClient* client) {
    if (!WorldSlot())
        return;
    auto& clients = WorldSlot()->clients;
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
}

btDiscreteDynamicsWorld& PhysicsWorld::GetBulletWorld() {
    return W().world;
}

// The caller keeps ownership of the object, which must stay alive until RemoveLooseBody. With
// dynamic set it must be a btRigidBody, because AddToWorld casts it to one.
PhysicsProxy* PhysicsWorld::AddLooseBody(btCollisionObject* object, int layer, bool dynamic) {
    World& w = W();
    PhysicsProxy* p = NewProxy(w);
    p->kind = PhysicsProxy::Kind::Loose;
    p->object = object;
    p->layer = layer & 31;
    p->dynamic = dynamic;
    object->setUserPointer(p);
    AddToWorld(w, *p);
    return p;
}

// Taken out and added again because the flag decides how Bullet holds the object: only one added
// as a rigid body is moved by the step.
void PhysicsWorld::SetLooseBodyDynamic(PhysicsProxy* proxy, bool dynamic) {
    World& w = W();
    RemoveFromWorld(w, *proxy);
    proxy->dynamic = dynamic;
    AddToWorld(w, *proxy);
}

// The world is tested first because a reset frees the proxies along with it. The Bullet object
// outlives its proxy, so its user pointer is cleared.
void PhysicsWorld::RemoveLooseBody(PhysicsProxy* proxy) {
    if (!WorldSlot() || proxy == nullptr)
        return;
    World& w = *WorldSlot();
    RemoveFromWorld(w, *proxy);
    proxy->object->setUserPointer(nullptr);
    w.proxies.erase(std::remove(w.proxies.begin(), w.proxies.end(), proxy), w.proxies.end());
    w.syncStale = true;
    auto it =
        std::find_if(w.storage.begin(), w.storage.end(), [proxy](const auto& s) { return s.get() == proxy; });
    if (it != w.storage.end())
        w.storage.erase(it);
}

void PhysicsWorld::Sync() {
    SyncAll(W());
}

// The order matters: transforms reach Bullet before clients prepare the step, results are back in
// the transforms before AfterStep, and trigger contacts are updated last, against the new poses.
void PhysicsWorld::Simulate(float stepSeconds) {
    World& w = W();
    SyncAll(w, true);
    // A copy, so that a callback can add or remove clients without breaking the loop.
    for (PhysicsStepClient* c : std::vector<PhysicsStepClient*>(w.clients))
        c->BeforeStep(stepSeconds);
    // With zero substeps allowed, Bullet takes a single step of exactly stepSeconds and carries no
    // remainder into the next call.
    w.world.stepSimulation(stepSeconds, 0, stepSeconds);
    for (PhysicsProxy* p : w.proxies) {
        if (p->dynamic && p->kind != PhysicsProxy::Kind::Loose)
            WriteBack(*p);
    }
    for (PhysicsStepClient* c : std::vector<PhysicsStepClient*>(w.clients))
        c->AfterStep();
    w.contacts.Update(TouchingTriggerPairs(w));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    World& w = W();
    // The matrix changes at once, but the colliders queued below are rebuilt only at the next
    // sync.
    w.layers.Set(a, b, collide);
    // Pairs already found were accepted under the old matrix: rebuild every collider.
    for (PhysicsProxy* p : w.proxies) {
        if (p->kind == PhysicsProxy::Kind::Collider)
            w.pendingColliders.emplace_back(p->collider);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return W().layers.Get(a, b);
}

std::string PhysicsWorld::LayerName(int layer) {
    if (layer < 0 || layer > 31)
        return "";
    return W().layers.names[static_cast<size_t>(layer)];
}

int PhysicsWorld::LayerOfName(const std::string& name) {
    return W().layers.OfName(name);
}

Vector3 PhysicsWorld::GetGravity() {
    return W().gravity;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    World& w = W();
    // Stored before the loop, because ApplyBodySettings reads w.gravity for each body that uses
    // gravity.
    w.gravity = gravity;
    w.world.setGravity(ToBt(gravity));
    for (Rigidbody* rb : w.bodies)
        ApplySettings(*rb);
}

}  // namespace engine::detail
