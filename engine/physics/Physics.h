// Physics: scene queries (rays, overlaps), layers and their collision matrix, and the fixed step.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider on a layer of layerMask that the ray meets within maxDistance
    /// (triggers included unless told otherwise). A ray starting inside a collider does not hit it.
    /// Transforms moved since the last step are taken into account.
    static std::optional<RaycastHit> Raycast(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Every hit of the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// The colliders on a layer of layerMask that touch or lie inside the sphere, oldest collider
    /// first (the order is the same on every run). Pointers are valid until the colliders go away.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    /// Layers 0..31. The matrix comes from "Settings/Physics.json" under the content root on first use.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// The layer's name from the settings ("" when unnamed), and the layer of a name (-1 when none).
    static std::string LayerToName(int layer);
    static int NameToLayer(const std::string& name);

    static Vector3 GetGravity();
    static void SetGravity(const Vector3& gravity);

    /// Pushes moved transforms to the physics world now (queries and steps do it by themselves).
    static void SyncTransforms();
    /// One physics step of stepSeconds: sync transforms, simulate, write dynamic bodies back to their
    /// transforms, then deliver trigger enter/exit callbacks. The frame loop calls it each fixed step.
    static void Simulate(float stepSeconds);
};

}  // namespace engine
