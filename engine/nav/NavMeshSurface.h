// NavMeshSurface: builds the navigation mesh from the static walkable geometry under its object.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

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
    bool m_Built = false;
};

}  // namespace engine
