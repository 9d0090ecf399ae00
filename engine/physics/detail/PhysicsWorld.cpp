#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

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

namespace {

inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o == nullptr ? nullptr : static_cast<PhysicsProxy*>(o->getUserPointer());
}

struct LayerSettings {
    std::array<uint32_t, 32> masks{};
    std::array<std::string, 32> names{};
};

// Pairs that neither the broadphase nor the narrowphase should consider.
bool Collides(const PhysicsProxy* a, const PhysicsProxy* b, const LayerSettings& layers) {
    if (a == nullptr || b == nullptr || a == b)
        return false;
    if ((layers.masks[static_cast<size_t>(a->layer)] & (1u << b->layer)) == 0)
        return false;
    if (a->rigidbody != nullptr && a->rigidbody == b->rigidbody)
        return false;
    if (a->kind == PhysicsProxy::Kind::BodyOnly || b->kind == PhysicsProxy::Kind::BodyOnly)
        return false;
    if (a->trigger || b->trigger) {
        if (a->kind != PhysicsProxy::Kind::Collider || b->kind != PhysicsProxy::Kind::Collider)
            return false;
        return a->rigidbody != nullptr || b->rigidbody != nullptr;
    }
    return a->dynamic || b->dynamic;
}

class FilterCallback final : public btOverlapFilterCallback {
public:
    explicit FilterCallback(const LayerSettings& layers) : m_Layers(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return Collides(ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                        ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject)), m_Layers);
    }

private:
    const LayerSettings& m_Layers;
};

class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const LayerSettings& layers)
        : btCollisionDispatcher(config), m_Layers(layers) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return Collides(ProxyOf(a), ProxyOf(b), m_Layers) && a->checkCollideWith(b) && b->checkCollideWith(a);
    }

private:
    const LayerSettings& m_Layers;
};

struct Contact {
    uint64_t idA = 0, idB = 0;  // idA < idB
    Ref<engine::Collider> a, b;
    bool operator<(const Contact& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool operator==(const Contact& o) const { return idA == o.idA && idB == o.idB; }
};

struct SyncEntry {
    const Transform* transform;
    uint32_t version;  // as last pushed to the proxy
    PhysicsProxy* proxy;
};

struct World {
    LayerSettings layers;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, layers};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    FilterCallback filter{layers};
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<PhysicsProxy*> proxies;  // every proxy in the world, creation order
    std::vector<SyncEntry> sync;         // the proxies that follow transforms, packed for the scan
    bool syncStale = true;
    std::vector<std::unique_ptr<PhysicsProxy>> storage;
    std::vector<Ref<engine::Collider>> pendingColliders;
    std::vector<Rigidbody*> bodies;  // live rigidbodies
    bool bodiesPending = false;
    std::vector<Contact> contacts;  // sorted
    std::vector<PhysicsStepClient*> clients;

    World() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(gravity));
    }
    ~World() {
        // Bullet's world touches its objects when it goes, so they leave it first.
        for (int i = world.getNumConstraints() - 1; i >= 0; --i)
            world.removeConstraint(world.getConstraint(i));
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
    }
};

std::unique_ptr<World>& WorldSlot() {
    static std::unique_ptr<World> world;
    return world;
}

void LoadLayerSettings(LayerSettings& layers) {
    layers.masks.fill(0xFFFFFFFFu);
    layers.names = {};
    layers.names[0] = "Default";
    const std::string path = Application::GetContentPath() + "/Settings/Physics.json";
    std::ifstream in(path);
    if (!in)
        return;  // no settings: everything collides
    try {
        nlohmann::json json = nlohmann::json::parse(in);
        auto layerOf = [&](const nlohmann::json& v) -> int {
            if (v.is_number_integer())
                return v.get<int>();
            if (v.is_string()) {
                for (int i = 0; i < 32; ++i) {
                    if (layers.names[static_cast<size_t>(i)] == v.get<std::string>())
                        return i;
                }
            }
            return -1;
        };
        if (json.contains("layers")) {
            for (auto& [key, value] : json.at("layers").items()) {
                int index = std::stoi(key);
                if (index < 0 || index > 31 || !value.is_string()) {
                    Log::Error(path + ": layer \"" + key + "\" must be 0..31 with a name; ignored");
                    continue;
                }
                layers.names[static_cast<size_t>(index)] = value.get<std::string>();
            }
        }
        if (json.contains("ignoredPairs")) {
            for (const auto& pair : json.at("ignoredPairs")) {
                int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
                int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
                if (a < 0 || a > 31 || b < 0 || b > 31) {
                    Log::Error(path + ": ignoredPairs entry " + pair.dump() +
                               " names no two layers; ignored");
                    continue;
                }
                layers.masks[static_cast<size_t>(a)] &= ~(1u << b);
                layers.masks[static_cast<size_t>(b)] &= ~(1u << a);
            }
        }
    } catch (const std::exception& e) {
        Log::Error(path + ": cannot read the physics settings (" + e.what() + "); every layer collides");
        layers.masks.fill(0xFFFFFFFFu);
    }
}

World& W() {
    PhysicsWorld::EnsureCreated();
    return *WorldSlot();
}

// ---- proxies ----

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
    if (auto* body = btRigidBody::upcast(p.object)) {
        w.world.removeRigidBody(body);
    } else {
        w.world.removeCollisionObject(p.object);
    }
    p.inWorld = false;
}

void DestroyProxy(World& w, PhysicsProxy* p) {
    if (p == nullptr)
        return;
    RemoveFromWorld(w, *p);
    if (p->dynamic && p->rigidbody != nullptr && p->kind != PhysicsProxy::Kind::Loose) {
        auto* body = static_cast<btRigidBody*>(p->object);
        PhysicsWorldAccess::StoredVelocity(*p->rigidbody) = FromBt(body->getLinearVelocity());
        PhysicsWorldAccess::StoredAngular(*p->rigidbody) = FromBt(body->getAngularVelocity());
        if (PhysicsWorldAccess::Body(*p->rigidbody) == p)
            PhysicsWorldAccess::Body(*p->rigidbody) = nullptr;
    }
    if (p->collider != nullptr && PhysicsWorldAccess::Proxy(*p->collider) == p) {
        PhysicsWorldAccess::Proxy(*p->collider) = nullptr;
    }
    w.proxies.erase(std::remove(w.proxies.begin(), w.proxies.end(), p), w.proxies.end());
    w.syncStale = true;
    auto it = std::find_if(w.storage.begin(), w.storage.end(), [p](const auto& s) { return s.get() == p; });
    if (it != w.storage.end())
        w.storage.erase(it);
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet keeps a box's margin inside it: a thin box needs a thinner margin.
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::min(box->getMargin(), thinnest * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule: {
            float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
            if (s.axis == 0)
                return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.axis == 2)
                return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

btTransform PoseOf(const PhysicsProxy& p) {
    const Transform& t = *p.transform;
    const Quaternion& rot = t.GetRotation();
    Vector3 pos = t.GetPosition() + rot * (p.center * t.GetLossyScale());
    return btTransform(ToBt(rot), ToBt(pos));
}

float DampingOf(float drag) {
    return 1.0f - std::exp(-std::max(0.0f, drag));
}

void ApplyBodySettings(World& w, PhysicsProxy& p, Rigidbody& rb) {
    auto* body = static_cast<btRigidBody*>(p.object);
    float mass = rb.GetMass() > 0 ? rb.GetMass() : 1e-4f;
    btVector3 inertia(0, 0, 0);
    p.shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->setDamping(DampingOf(rb.GetDrag()), DampingOf(rb.GetAngularDrag()));
    int c = rb.GetConstraints();
    body->setLinearFactor(btVector3((c & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                    (c & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                    (c & RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3((c & RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                     (c & RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                     (c & RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (rb.GetUseGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(w.gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->updateInertiaTensor();
}

PhysicsProxy* NewProxy(World& w) {
    w.storage.push_back(std::make_unique<PhysicsProxy>());
    PhysicsProxy* p = w.storage.back().get();
    w.proxies.push_back(p);
    w.syncStale = true;
    return p;
}

std::unique_ptr<btRigidBody> MakeBody(btCollisionShape* shape, const btTransform& pose) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
    info.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(info);
    body->setActivationState(DISABLE_DEACTIVATION);
    return body;
}

void FinishBody(World& w, PhysicsProxy& p, Rigidbody& rb) {
    auto* body = static_cast<btRigidBody*>(p.object);
    ApplyBodySettings(w, p, rb);
    body->setLinearVelocity(ToBt(PhysicsWorldAccess::StoredVelocity(rb)));
    body->setAngularVelocity(ToBt(PhysicsWorldAccess::StoredAngular(rb)));
    PhysicsWorldAccess::Body(rb) = &p;
}

Rigidbody* LiveAttachedBody(const engine::Collider& c) {
    for (const Transform* t = &c.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>()) {
            return rb->IsActiveAndEnabled() && !rb->IsDestroying() ? rb : nullptr;
        }
    }
    return nullptr;
}

void BuildColliderProxy(World& w, engine::Collider& c) {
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
void BuildBodyOnly(World& w, Rigidbody& rb) {
    PhysicsProxy* p = NewProxy(w);
    p->kind = PhysicsProxy::Kind::BodyOnly;
    p->rigidbody = &rb;
    p->transform = &rb.GetTransform();
    p->dynamic = true;
    p->layer = rb.GetGameObject().GetLayer() & 31;
    p->version = rb.GetTransform().GetVersion();
    p->shape = std::make_unique<btSphereShape>(0.05f);
    auto body = MakeBody(p->shape.get(), PoseOf(*p));
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    p->object = body.get();
    p->owned = std::move(body);
    p->object->setUserPointer(p);
    FinishBody(w, *p, rb);
    AddToWorld(w, *p);
}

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

void ProcessPending(World& w) {
    if (!w.pendingColliders.empty()) {
        std::vector<Ref<engine::Collider>> pending;
        pending.swap(w.pendingColliders);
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

void SyncProxy(World& w, PhysicsProxy& p) {
    const Transform& t = *p.transform;
    int layer = (p.collider ? p.collider->GetGameObject().GetLayer() : t.GetGameObject().GetLayer()) & 31;
    if (t.GetVersion() == p.version && layer == p.layer)
        return;
    if (p.kind == PhysicsProxy::Kind::Collider && (layer != p.layer || t.GetLossyScale() != p.scale)) {
        w.pendingColliders.emplace_back(p.collider);
        return;
    }
    p.version = t.GetVersion();
    btTransform pose = PoseOf(p);
    if (!Finite(FromBt(pose.getOrigin())))
        return;  // a broken transform: keep the last good pose
    p.object->setWorldTransform(pose);
    if (p.dynamic) {
        auto* body = static_cast<btRigidBody*>(p.object);
        body->setInterpolationWorldTransform(pose);
        body->setCenterOfMassTransform(pose);
    }
    if (p.inWorld)
        w.world.updateSingleAabb(p.object);
}

// full: also notice layer changes (once a step); queries only look for moved transforms, which
// costs one read per collider.
void SyncAll(World& w, bool full = false) {
    ProcessPending(w);
    if (w.syncStale) {
        w.sync.clear();
        for (PhysicsProxy* p : w.proxies) {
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
    p.version = t.GetVersion();
}

template <class Fn>
void Guarded(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + c.GetTypeName() + "." + hook + " on '" +
                   c.GetGameObject().GetName() + "': " + e.what());
    }
}

bool Registered(engine::Collider* c) {
    return c != nullptr && PhysicsWorldAccess::Proxy(*c) != nullptr;
}

// Sends the callback to the components of the collider's object, and of its rigidbody's object.
void Deliver(engine::Collider& self, engine::Collider& other, bool enter) {
    GameObject* targets[2] = {&self.GetGameObject(), nullptr};
    if (Rigidbody* rb = self.GetAttachedRigidbody(); rb != nullptr && &rb->GetGameObject() != targets[0]) {
        targets[1] = &rb->GetGameObject();
    }
    Ref<engine::Collider> otherRef(&other);
    for (GameObject* go : targets) {
        if (go == nullptr)
            continue;
        Ref<GameObject> goRef(go);
        for (size_t i = 0; goRef && i < go->GetAllComponents().size(); ++i) {
            Component& c = *go->GetAllComponents()[i];
            if (c.IsDestroying() || !otherRef)
                continue;
            if (enter) {
                Guarded(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
            } else {
                Guarded(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
            }
        }
    }
}

void DeliverPair(const Contact& contact, bool enter) {
    engine::Collider* a = contact.a.Get();
    engine::Collider* b = contact.b.Get();
    // A collider switched off by an earlier callback of this step hears nothing more.
    if (!Registered(a) || !Registered(b))
        return;
    // Both sides hear of a contact that happened, even if the first side switches itself off.
    Deliver(*a, *b, enter);
    a = contact.a.Get();
    b = contact.b.Get();
    if (a == nullptr || b == nullptr)
        return;
    Deliver(*b, *a, enter);
}

void UpdateContacts(World& w) {
    std::vector<Contact> current;
    int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        PhysicsProxy* a = ProxyOf(m->getBody0());
        PhysicsProxy* b = ProxyOf(m->getBody1());
        if (a == nullptr || b == nullptr || a->kind != PhysicsProxy::Kind::Collider ||
            b->kind != PhysicsProxy::Kind::Collider || !(a->trigger || b->trigger)) {
            continue;
        }
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() <= 0;
        if (!touching)
            continue;
        if (a->id > b->id)
            std::swap(a, b);
        current.push_back(
            Contact{a->id, b->id, Ref<engine::Collider>(a->collider), Ref<engine::Collider>(b->collider)});
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    std::vector<Contact> exited, entered;
    std::set_difference(w.contacts.begin(), w.contacts.end(), current.begin(), current.end(),
                        std::back_inserter(exited));
    std::set_difference(current.begin(), current.end(), w.contacts.begin(), w.contacts.end(),
                        std::back_inserter(entered));
    w.contacts = std::move(current);
    for (const Contact& c : exited)
        DeliverPair(c, false);
    for (const Contact& c : entered)
        DeliverPair(c, true);
}

void DropContactsOf(World& w, uint64_t id) {
    w.contacts.erase(std::remove_if(w.contacts.begin(), w.contacts.end(),
                                    [id](const Contact& c) { return c.idA == id || c.idB == id; }),
                     w.contacts.end());
}

struct RayFilter {
    int mask;
    bool triggers;
    bool Accepts(btBroadphaseProxy* proxy) const {
        PhysicsProxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (p == nullptr || p->kind != PhysicsProxy::Kind::Collider)
            return false;
        if ((static_cast<uint32_t>(mask) & (1u << p->layer)) == 0)
            return false;
        return triggers || !p->trigger;
    }
};

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, RayFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    RayFilter filter;
};

struct AllRay final : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, RayFilter f)
        : AllHitsRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    RayFilter filter;
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(RayFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0)
            return 0;
        for (const btCollisionObjectWrapper* wrap : {w0, w1}) {
            PhysicsProxy* p = ProxyOf(wrap->getCollisionObject());
            if (p != nullptr && p->kind == PhysicsProxy::Kind::Collider)
                found.push_back(p);
        }
        return 0;
    }
    RayFilter filter;
    std::vector<PhysicsProxy*> found;
};

bool PrepareRay(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& dir) {
    dir = SafeNormalize(direction);
    if (!Finite(origin) || !Finite(dir) || dir == Vector3(0.0f) || !(maxDistance > 0))
        return false;
    maxDistance = std::min(maxDistance, 1e5f);
    return true;
}

bool g_HooksInstalled = false;

}  // namespace

void PhysicsWorld::EnsureCreated() {
    if (!g_HooksInstalled) {
        g_HooksInstalled = true;
        Engine::AddHook(FramePhase::FixedStep, [] {
            if (WorldSlot())
                Simulate(Time::GetFixedDeltaTime());
        });
        Engine::AddResetHook([] { WorldSlot().reset(); });
    }
    auto& slot = WorldSlot();
    if (!slot) {
        slot = std::make_unique<World>();
        LoadLayerSettings(slot->layers);
    }
}

bool PhysicsWorld::Exists() {
    return WorldSlot() != nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
    W().pendingColliders.emplace_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    auto& slot = WorldSlot();
    if (!slot)
        return;
    World& w = *slot;
    PhysicsProxy* p = PhysicsWorldAccess::Proxy(collider);
    DropContactsOf(w, collider.GetInstanceID());
    if (p != nullptr) {
        Rigidbody* rb = p->dynamic ? p->rigidbody : nullptr;
        DestroyProxy(w, p);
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

void PhysicsWorld::Register(Rigidbody& body) {
    World& w = W();
    w.bodies.push_back(&body);
    InvalidateAttached(w, body);
}

void PhysicsWorld::Unregister(Rigidbody& body, bool dying) {
    auto& slot = WorldSlot();
    if (!slot)
        return;
    World& w = *slot;
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), &body), w.bodies.end());
    PhysicsProxy* own = PhysicsWorldAccess::Body(body);
    if (own != nullptr && own->kind == PhysicsProxy::Kind::BodyOnly)
        DestroyProxy(w, own);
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

void PhysicsWorld::ApplySettings(Rigidbody& body) {
    auto& slot = WorldSlot();
    if (!slot)
        return;
    if (PhysicsProxy* p = PhysicsWorldAccess::Body(body))
        ApplyBodySettings(*slot, *p, body);
}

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

void PhysicsWorld::SetLooseBodyDynamic(PhysicsProxy* proxy, bool dynamic) {
    World& w = W();
    RemoveFromWorld(w, *proxy);
    proxy->dynamic = dynamic;
    AddToWorld(w, *proxy);
}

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

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir))
        return std::nullopt;
    World& w = W();
    SyncAll(w);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    ClosestRay cb(from, to, RayFilter{layerMask, triggers == QueryTriggerInteraction::Collide});
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit())
        return std::nullopt;
    RaycastHit hit;
    hit.Point = FromBt(cb.m_hitPointWorld);
    hit.Normal = SafeNormalize(FromBt(cb.m_hitNormalWorld));
    hit.Distance = cb.m_closestHitFraction * maxDistance;
    hit.Collider = ProxyOf(cb.m_collisionObject)->collider;
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir))
        return hits;
    World& w = W();
    SyncAll(w);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    AllRay cb(from, to, RayFilter{layerMask, triggers == QueryTriggerInteraction::Collide});
    w.world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        RaycastHit hit;
        hit.Point = FromBt(cb.m_hitPointWorld[i]);
        hit.Normal = SafeNormalize(FromBt(cb.m_hitNormalWorld[i]));
        hit.Distance = cb.m_hitFractions[i] * maxDistance;
        hit.Collider = ProxyOf(cb.m_collisionObjects[i])->collider;
        hits.push_back(hit);
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.Distance != b.Distance)
            return a.Distance < b.Distance;
        return a.Collider->GetInstanceID() < b.Collider->GetInstanceID();
    });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius))
        return out;
    World& w = W();
    SyncAll(w);
    btSphereShape sphere(std::max(radius, kMinColliderSize));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(RayFilter{layerMask, triggers == QueryTriggerInteraction::Collide});
    w.world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (PhysicsProxy* p : cb.found)
        out.push_back(p->collider);
    return out;
}

void PhysicsWorld::Sync() {
    SyncAll(W());
}

void PhysicsWorld::Simulate(float stepSeconds) {
    World& w = W();
    SyncAll(w, true);
    for (PhysicsStepClient* c : std::vector<PhysicsStepClient*>(w.clients))
        c->BeforeStep(stepSeconds);
    w.world.stepSimulation(stepSeconds, 0, stepSeconds);
    for (PhysicsProxy* p : w.proxies) {
        if (p->dynamic && p->kind != PhysicsProxy::Kind::Loose)
            WriteBack(*p);
    }
    for (PhysicsStepClient* c : std::vector<PhysicsStepClient*>(w.clients))
        c->AfterStep();
    UpdateContacts(w);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    World& w = W();
    auto& m = w.layers.masks;
    if (collide) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
    // Pairs already found were accepted under the old matrix: rebuild every collider.
    for (PhysicsProxy* p : w.proxies) {
        if (p->kind == PhysicsProxy::Kind::Collider)
            w.pendingColliders.emplace_back(p->collider);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (W().layers.masks[static_cast<size_t>(a)] & (1u << b)) != 0;
}

std::string PhysicsWorld::LayerName(int layer) {
    if (layer < 0 || layer > 31)
        return "";
    return W().layers.names[static_cast<size_t>(layer)];
}

int PhysicsWorld::LayerOfName(const std::string& name) {
    if (name.empty())
        return -1;
    const auto& names = W().layers.names;
    for (int i = 0; i < 32; ++i) {
        if (names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

Vector3 PhysicsWorld::GetGravity() {
    return W().gravity;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    World& w = W();
    w.gravity = gravity;
    w.world.setGravity(ToBt(gravity));
    for (Rigidbody* rb : w.bodies)
        ApplySettings(*rb);
}

}  // namespace detail
}  // namespace engine
