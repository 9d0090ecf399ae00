/*
 * Forwards the public physics calls to detail::PhysicsWorld and keeps no state of its own, so
 * queries, layer settings, gravity and stepping all act on the same shared world. Arguments and
 * results pass through unchanged, except in the two layer collision calls, which flip the flag.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::PhysicsWorld;

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::OverlapSphere(center, radius, layerMask, triggers);
}

// The world stores whether two layers collide, the opposite of ignoring: ignore = true is passed
// on as false.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::SetLayerCollision(layerA, layerB, !ignore);
}

// Flipped like the setter, so that a value set there reads back the same here.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::GetLayerCollision(layerA, layerB);
}

std::string Physics::LayerToName(int layer) {
    return PhysicsWorld::LayerName(layer);
}

int Physics::NameToLayer(const std::string& name) {
    return PhysicsWorld::LayerOfName(name);
}

Vector3 Physics::GetGravity() {
    return PhysicsWorld::GetGravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::SetGravity(gravity);
}

// Useful when code needs moved transforms in the physics world before the next query or step.
void Physics::SyncTransforms() {
    PhysicsWorld::Sync();
}

void Physics::Simulate(float stepSeconds) {
    PhysicsWorld::Simulate(stepSeconds);
}

}  // namespace engine
