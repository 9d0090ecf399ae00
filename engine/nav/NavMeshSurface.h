// NavMeshSurface: builds the navigation mesh from the static walkable geometry under its object.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class NavMeshObstacle;
namespace detail {
struct NavBuildInput;
}

/// The walkable geometry is every enabled, non-trigger BoxCollider under this object without a
/// Rigidbody, on a layer of WalkableLayers; boxes on other layers still block. NavMeshObstacles in
/// the scene are cut out, widened by the agent radius. One surface is live at a time: the last built.
class NavMeshSurface final : public Behaviour {
    POLYPOD_COMPONENT(NavMeshSurface)
public:
    ~NavMeshSurface() override;

    /// Builds (or rebuilds) the mesh now; false, with a log line, when nothing walkable was found.
    bool BuildNavMesh();
    bool IsBuilt() const { return m_Built; }
    /// For a scene built ahead (its objects asleep): starts making, away from the main thread, the
    /// mesh its surface will build when it wakes, so that the frame that opens it finds it made.
    /// Nothing changes that can be seen: a mesh whose geometry turns out otherwise is built anew.
    static void BuildAhead(const std::vector<GameObject*>& roots);

    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    /// Highest step an agent climbs, metres.
    float AgentClimb = 0.4f;
    /// Steepest walkable slope, degrees.
    float AgentSlope = 45.0f;
    /// Voxel size across and up; smaller is more exact and slower to build.
    float CellSize = 0.2f;
    float CellHeight = 0.1f;
    int WalkableLayers = -1;

    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("AgentRadius", AgentRadius);
        v("AgentHeight", AgentHeight);
        v("AgentClimb", AgentClimb);
        v("AgentSlope", AgentSlope);
        v("CellSize", CellSize);
        v("CellHeight", CellHeight);
        v("WalkableLayers", WalkableLayers);
    }
    void Start() override;

private:
    detail::NavBuildInput CollectInput(const std::vector<NavMeshObstacle*>& obstacles, bool asleep) const;

    bool m_Built = false;
};

}  // namespace engine
