#include "engine/nav/NavMeshSurface.h"

#include <Recast.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/detail/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The eight corners of a local box placed by a transform.
void Corners(const Transform& t, const Vector3& center, const Vector3& size, Vector3 out[8]) {
    Vector3 half = glm::abs(size) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 local = center + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                         (i & 4) ? half.z : -half.z);
        out[i] = t.TransformPoint(local);
    }
}

// Adds a box as 12 triangles wound so that Recast sees each face's normal pointing outward.
void AddBox(detail::NavBuildInput& in, const Vector3 c[8], unsigned char area) {
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    int base = static_cast<int>(in.vertices.size());
    Vector3 mid(0.0f);
    for (int i = 0; i < 8; ++i) {
        in.vertices.push_back(c[i]);
        mid += c[i] / 8.0f;
    }
    for (const auto& f : kFaces) {
        for (int tri = 0; tri < 2; ++tri) {
            int a = f[0], b = f[1 + tri], d = f[2 + tri];
            Vector3 n = Cross(c[b] - c[a], c[d] - c[a]);
            Vector3 faceMid = (c[a] + c[b] + c[d]) / 3.0f;
            if (Dot(n, faceMid - mid) < 0)
                std::swap(b, d);
            in.triangles.insert(in.triangles.end(), {base + a, base + b, base + d});
            in.areas.push_back(area);
        }
    }
}

// Whether a component of a scene built ahead (asleep) will be enabled once the scene wakes.
bool WillBeEnabled(const Behaviour& b) {
    if (!b.GetEnabled())
        return false;
    for (const Transform* t = &b.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (!t->GetGameObject().IsActiveSelf())
            return false;
    }
    return true;
}

void AddObstacle(detail::NavBuildInput& in, const NavMeshObstacle& obstacle) {
    Vector3 c[8];
    Corners(obstacle.GetTransform(), obstacle.Center, obstacle.Size, c);
    detail::NavBuildInput::Prism prism;
    prism.minY = prism.maxY = c[0].y;
    for (const Vector3& v : c) {
        prism.minY = std::min(prism.minY, v.y);
        prism.maxY = std::max(prism.maxY, v.y);
    }
    // The footprint of a box turned about Y: the bottom face's corners in convex order.
    prism.footprint = {c[0], c[1], c[5], c[4]};
    prism.minY -= in.agentClimb + in.cellHeight;
    in.carved.push_back(prism);
}

}  // namespace

NavMeshSurface::~NavMeshSurface() {
    detail::NavWorld::Release(this);
}

void NavMeshSurface::Start() {
    if (!m_Built)
        BuildNavMesh();
}

// The boxes under the surface and the obstacles given. Live, what is enabled now counts; asleep
// (a scene built ahead), what will be enabled when it wakes.
detail::NavBuildInput NavMeshSurface::CollectInput(const std::vector<NavMeshObstacle*>& obstacles,
                                                   bool asleep) const {
    auto counts = [asleep](const Behaviour& b) { return asleep ? WillBeEnabled(b) : b.IsActiveAndEnabled(); };
    detail::NavBuildInput in;
    in.agentRadius = std::isfinite(AgentRadius) ? std::max(0.0f, AgentRadius) : 0.5f;
    in.agentHeight = std::isfinite(AgentHeight) ? std::max(0.1f, AgentHeight) : 2.0f;
    in.agentClimb = std::isfinite(AgentClimb) ? std::max(0.0f, AgentClimb) : 0.4f;
    in.agentSlope = std::isfinite(AgentSlope) ? AgentSlope : 45.0f;
    in.cellSize = std::isfinite(CellSize) && CellSize > 0.01f ? CellSize : 0.2f;
    in.cellHeight = std::isfinite(CellHeight) && CellHeight > 0.01f ? CellHeight : 0.1f;
    for (BoxCollider* box : GetComponentsInChildren<BoxCollider>(asleep)) {
        if (!counts(*box) || box->GetIsTrigger() || box->GetAttachedRigidbody() != nullptr)
            continue;
        if (box->GetComponent<NavMeshObstacle>() != nullptr)
            continue;
        Vector3 c[8];
        Corners(box->GetTransform(), box->GetCenter(), box->GetSize(), c);
        bool walkable =
            (static_cast<unsigned>(WalkableLayers) >> (box->GetGameObject().GetLayer() & 31)) & 1u;
        AddBox(in, c, walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
    for (NavMeshObstacle* obstacle : obstacles) {
        if (counts(*obstacle))
            AddObstacle(in, *obstacle);
    }
    return in;
}

void NavMeshSurface::BuildAhead(const std::vector<GameObject*>& roots) {
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshObstacle*> obstacles;
    for (GameObject* root : roots) {
        for (NavMeshSurface* surface : root->GetComponentsInChildren<NavMeshSurface>(true)) {
            if (WillBeEnabled(*surface))
                surfaces.push_back(surface);
        }
        for (NavMeshObstacle* obstacle : root->GetComponentsInChildren<NavMeshObstacle>(true))
            obstacles.push_back(obstacle);
    }
    // Only the last surface built stays live; a scene with one is the case worth building ahead.
    if (surfaces.size() == 1)
        detail::NavWorld::BuildAhead(surfaces[0]->CollectInput(obstacles, true));
}

bool NavMeshSurface::BuildNavMesh() {
    const detail::NavBuildInput in = CollectInput(FindObjectsOfType<NavMeshObstacle>(), false);
    m_Built = detail::NavWorld::Build(in, this);
    if (!m_Built) {
        Log::Error("NavMeshSurface on '" + GetGameObject().GetName() +
                   "' found no walkable geometry to build a mesh from");
    }
    return m_Built;
}

}  // namespace engine
