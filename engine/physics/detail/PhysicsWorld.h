// Internal: the Bullet world behind colliders, rigidbodies, queries and ragdolls. Only engine/physics
// .cpp files include this; Bullet types appear here as forward declarations only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct PhysicsProxy;

/// Something that runs beside each physics step (ragdolls).
class PhysicsStepClient {
public:
    virtual ~PhysicsStepClient() = default;
    virtual void BeforeStep(float stepSeconds) = 0;
    virtual void AfterStep() = 0;
};

class PhysicsWorld {
public:
    static void Register(Collider& collider);
    static void Unregister(Collider& collider);
    /// Shape, trigger flag or centre changed: rebuilt at the next sync.
    static void Invalidate(Collider& collider);
    static void Register(Rigidbody& body);
    /// dying: called from the destructor, when the hierarchy may be half freed.
    static void Unregister(Rigidbody& body, bool dying = false);
    static void Invalidate(Rigidbody& body);
    /// Pushes the rigidbody's mass, drag, gravity and constraint settings to its body.
    static void ApplySettings(Rigidbody& body);
    static bool GetVelocities(const Rigidbody& body, Vector3& linear, Vector3& angular);
    static void SetVelocities(Rigidbody& body, const Vector3& linear, const Vector3& angular);

    static void AddStepClient(PhysicsStepClient* client);
    static void RemoveStepClient(PhysicsStepClient* client);

    /// Bodies made outside the colliders (ragdoll parts): they collide with solid colliders by layer.
    static btDiscreteDynamicsWorld& GetBulletWorld();
    static PhysicsProxy* AddLooseBody(btCollisionObject* object, int layer, bool dynamic);
    static void SetLooseBodyDynamic(PhysicsProxy* proxy, bool dynamic);
    static void RemoveLooseBody(PhysicsProxy* proxy);

    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance, int layerMask,
                                             QueryTriggerInteraction triggers);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, int layerMask,
                                              QueryTriggerInteraction triggers);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                QueryTriggerInteraction triggers);
    static void Sync();
    static void Simulate(float stepSeconds);
    static void SetLayerCollision(int a, int b, bool collide);
    static bool GetLayerCollision(int a, int b);
    static std::string LayerName(int layer);
    static int LayerOfName(const std::string& name);
    static Vector3 GetGravity();
    static void SetGravity(const Vector3& gravity);

    static bool Exists();
    /// Installs the frame hooks and loads the layer settings if not done yet.
    static void EnsureCreated();
    /// The physics step's frame hook, once (EnsureCreated installs it too).
    static void InstallHooks();
};

}  // namespace engine::detail
