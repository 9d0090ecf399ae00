// Internal: the Detour mesh, query and crowd behind surfaces and agents.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {
class NavMeshAgent;
class NavMeshSurface;
}  // namespace engine

namespace engine::detail {

/// Walkable input for a build: triangles in world space, and convex prisms carved out.
struct NavBuildInput {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;        // three indices each
    std::vector<unsigned char> areas;  // per triangle: walkable or blocking
    struct Prism {
        std::vector<Vector3> footprint;  // convex, on the XZ plane
        float minY = 0, maxY = 0;
    };
    std::vector<Prism> carved;
    float agentRadius = 0.5f, agentHeight = 2, agentClimb = 0.4f, agentSlope = 45;
    float cellSize = 0.2f, cellHeight = 0.1f;
};

class NavWorld {
public:
    /// Builds a mesh and makes it the live one (agents re-join the crowd); false when it failed.
    static bool Build(const NavBuildInput& input, const NavMeshSurface* owner);
    /// Starts building the mesh of an input away from the main thread; a Build of the same input
    /// takes it (waiting for it if it is not done yet).
    static void BuildAhead(const NavBuildInput& input);
    /// Drops the mesh if this surface built it.
    static void Release(const NavMeshSurface* owner);
    static bool HasMesh();
    /// The mesh point nearest to p; false when there is no mesh or nothing within reach.
    static bool NearestPoint(const Vector3& p, Vector3& out, bool& far);

    static void Add(NavMeshAgent& agent);
    static void Remove(NavMeshAgent& agent);
    static bool RequestTarget(NavMeshAgent& agent, const Vector3& target);
    static void ClearTarget(NavMeshAgent& agent);
    static bool Warp(NavMeshAgent& agent, const Vector3& position);
    static void PushParams(NavMeshAgent& agent);
    static Vector3 Velocity(const NavMeshAgent& agent);
    static float Remaining(const NavMeshAgent& agent);
    /// Moves the crowd by dt seconds and writes the agents' transforms.
    static void Update(float dt);
    static void EnsureCreated();
};

}  // namespace engine::detail
