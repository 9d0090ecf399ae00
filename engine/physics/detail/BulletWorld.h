// Internal: the Bullet world and the proxies in it, shared by the physics .cpp files.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/LayerSettings.h"
#include "engine/physics/detail/PhysicsProxy.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine::detail {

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

struct SyncEntry {
    const Transform* transform;
    uint32_t version;  // as last pushed to the proxy
    PhysicsProxy* proxy;
};

// Bullet's default pools hold 4096 contact manifolds and pair algorithms each (over 4 MB, all of
// it touched when the pools are built); a whole autoplay run of every map has a few dozen
// manifolds at once at most, and one beyond the pool is allocated on the heap instead, so the
// smaller pools change nothing but the memory.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

struct World {
    LayerSettings layers;
    btDefaultCollisionConfiguration config{PoolSizes()};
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
    ContactTracker contacts;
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

/// The world, or null before the first use and after an engine reset.
std::unique_ptr<World>& WorldSlot();
/// The world, made on first use.
World& W();
/// Builds what is pending and pushes moved transforms to their proxies. full: also notice layer
/// changes (once a step); queries only look for moved transforms, which costs one read per collider.
void SyncAll(World& w, bool full = false);

/// Proxy bookkeeping (Proxies.cpp).
void AddToWorld(World& w, PhysicsProxy& p);
void RemoveFromWorld(World& w, PhysicsProxy& p);
/// Removes the proxy from the world and frees it; a dynamic body's velocities go back to its rigidbody.
void DestroyProxy(World& w, PhysicsProxy* p);
/// The collider's world pose, its centre included.
btTransform PoseOf(const PhysicsProxy& p);
void ApplyBodySettings(World& w, PhysicsProxy& p, Rigidbody& rb);
PhysicsProxy* NewProxy(World& w);
/// The rigidbody's colliders are rebuilt at the next sync.
void InvalidateAttached(World& w, Rigidbody& rb);
/// Builds the colliders and body-only proxies that are waiting.
void ProcessPending(World& w);

}  // namespace engine::detail
