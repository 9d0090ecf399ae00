// The world's queries: rays and sphere overlaps, filtered by layer mask and trigger choice.
#include <algorithm>
#include <cmath>

#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

namespace {

// The test shared by all three queries. It runs before the exact shape test, so a rejected
// collider neither blocks a ray nor hides one behind it. Body-only and loose proxies are refused,
// which means every accepted proxy is of the Collider kind.
struct RayFilter {
    int mask;
    bool triggers;
    bool Accepts(btBroadphaseProxy* proxy) const {
        PhysicsProxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (p == nullptr || p->kind != PhysicsProxy::Kind::Collider)
            return false;
        // The mask is read as 32 unsigned bits: -1 admits all layers, and 1 << 3 admits layer 3
        // alone.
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

// Gathers the colliders touching the probe. The same collider can be added once per contact point,
// so the caller has to remove repeats.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(RayFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but still apart; a positive distance is such a
        // gap, while exactly 0 counts as touching.
        if (cp.getDistance() > 0)
            return 0;
        // The probe may be on either side of the pair. It has no proxy, so the null test drops it
        // and leaves the collider.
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

// Checks and normalises a ray. maxDistance is changed in place so that the callers build the end
// point and scale the hit fractions with the same clamped length.
bool PrepareRay(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& dir) {
    dir = SafeNormalize(direction);
    // The negated comparison rejects a NaN distance as well as 0 and below. Infinity passes and is
    // cut to 1e5 next, which keeps the end point finite.
    if (!Finite(origin) || !Finite(dir) || dir == Vector3(0.0f) || !(maxDistance > 0))
        return false;
    maxDistance = std::min(maxDistance, 1e5f);
    return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir))
        return std::nullopt;
    World& w = W();
    // Pushes transforms moved since the last step, so the ray meets colliders where their objects
    // are now.
    SyncAll(w);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    ClosestRay cb(from, to, RayFilter{layerMask, triggers == QueryTriggerInteraction::Collide});
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit())
        return std::nullopt;
    RaycastHit hit;
    hit.Point = FromBt(cb.m_hitPointWorld);
    hit.Normal = SafeNormalize(FromBt(cb.m_hitNormalWorld));
    // The fraction runs from 0 at the origin to 1 at the end point, and dir has unit length: 0.25
    // of a 40 unit ray is a distance of 10.
    hit.Distance = cb.m_closestHitFraction * maxDistance;
    // No null check is needed on the proxy, since the filter lets through only objects that have
    // one.
    hit.Collider = ProxyOf(cb.m_collisionObject)->collider;
    return hit;
}

// Works like Raycast but keeps every hit, nearest first; an unusable ray gives an empty list.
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
    // Bullet reports hits in the order its broadphase visits them, so they are sorted by distance.
    // Equal distances fall back on the instance id, which keeps the result the same from run to
    // run for the same ids.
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
    // A radius of 0 is allowed and acts as a point query, raised below to the minimum size of
    // 1e-4; negative, NaN and infinite radii return nothing.
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius))
        return out;
    World& w = W();
    SyncAll(w);
    btSphereShape sphere(std::max(radius, kMinColliderSize));
    // The probe is a temporary object that is never added to the world, so it causes no contacts
    // of its own in a step.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(RayFilter{layerMask, triggers == QueryTriggerInteraction::Collide});
    w.world.contactTest(&probe, cb);
    // unique removes only neighbouring repeats, so sorting by id must come first. It also fixes
    // the order of the result: proxies found as 7, 3, 7 come out as 3, 7.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (PhysicsProxy* p : cb.found)
        out.push_back(p->collider);
    return out;
}

}  // namespace engine::detail
