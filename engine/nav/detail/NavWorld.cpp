/*
 * Turns the collected boxes into a Detour navigation mesh and walks the agents over it with a
 * Detour crowd. Build gets the mesh bytes from MeshDataFor, which takes them from the last build,
 * a matching build ahead or a fresh Recast run, then replaces mesh, query and crowd and lets the
 * listed agents join again. These live in one static State, and an agent is tied to its crowd slot
 * by the index stored in it, negative while it waits for one. Update, run from a frame hook, first
 * takes up waiting and hand-moved agents, then steps the crowd and writes the results to the
 * transforms. The transform version saved after that write is how the next Update tells a move by
 * hand from its own.
 */
#include "engine/nav/detail/NavWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

// Reaches the agent's private runtime fields through its friend declaration and hands them out by
// reference, so that the free functions below, which are not friends, can read and write them.
class NavWorldAccess {
public:
    static int& Index(NavMeshAgent& a) { return a.m_CrowdIndex; }
    static uint32_t& Written(NavMeshAgent& a) { return a.m_WrittenVersion; }
    static bool& HasTarget(NavMeshAgent& a) { return a.m_HasTarget; }
    static Vector3& Destination(NavMeshAgent& a) { return a.m_Destination; }
    static bool& OffMeshLogged(NavMeshAgent& a) { return a.m_OffMeshLogged; }
};

namespace detail {

namespace {

// Size of the crowd and of the per-slot vectors in State, so an index from addAgent fits them
// without a check. Change them together.
constexpr int kMaxAgents = 512;
constexpr unsigned short kWalkFlag = 1;
// Half sizes of the search box, so this one reaches 2 units to each side and 4 up and down. The
// far box is the fallback when nothing lies in the near one.
const float kNearExtents[3] = {2.0f, 4.0f, 2.0f};
const float kFarExtents[3] = {1000.0f, 1000.0f, 1000.0f};

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Members are destroyed in reverse order, so the crowd and the query go before the mesh they point
// into. Keep mesh declared first.
struct State {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    const NavMeshSurface* owner = nullptr;
    std::vector<NavMeshAgent*> agents;  // enabled agents, in or waiting for the crowd
    std::vector<NavMeshAgent*> byIndex = std::vector<NavMeshAgent*>(kMaxAgents, nullptr);
    // By crowd index: whether avoidance is now switched off for the agent in that slot. Join
    // clears it, since slots are reused.
    std::vector<char> nearGoal = std::vector<char>(kMaxAgents, 0);
};

State& S() {
    static State state;
    return state;
}

bool g_Hooked = false;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A stopped agent gets a maximum speed of 0 but keeps its target, so it walks on once released.
// The ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and borders,
// and 15 units ahead when shortening its path.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, bool nearGoal = false) {
    dtCrowdAgentParams p{};
    p.radius = a.GetRadius();
    p.height = a.GetHeight();
    p.maxAcceleration = a.GetAcceleration();
    p.maxSpeed = a.GetIsStopped() ? 0.0f : a.GetSpeed();
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Avoidance keeps a radius from the mesh's border, so an agent could never reach a goal on the
    // border; near its goal it walks straight in.
    if (nearGoal)
        p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    // The avoidance set that Build tunes; another index would miss that tuning.
    p.obstacleAvoidanceType = 0;
    return p;
}

// Looks in the near box first and in the far one only when that finds no polygon. On success far
// tells the caller that the point was off the mesh: either the far box was needed or the result
// lies more than 1 cm away sideways (1e-4 is 0.01 squared). Height is left out of that test, so a
// point 1 unit above the floor still counts as on the mesh. Without a mesh, or for a NaN or
// infinite point, it returns false and leaves ref and out unset.
bool FindNearest(const Vector3& p, dtPolyRef& ref, Vector3& out, bool& far) {
    State& s = S();
    far = false;
    if (!s.query || !Finite(p))
        return false;
    float pt[3] = {p.x, p.y, p.z}, nearest[3];
    ref = 0;
    s.query->findNearestPoly(pt, kNearExtents, &s.filter, &ref, nearest);
    if (ref == 0) {
        far = true;
        s.query->findNearestPoly(pt, kFarExtents, &s.filter, &ref, nearest);
    }
    if (ref == 0)
        return false;
    out = Vector3(nearest[0], nearest[1], nearest[2]);
    if (!far) {
        float dx = out.x - p.x, dz = out.z - p.z;
        far = dx * dx + dz * dz > 1e-4f;
    }
    return true;
}

std::string Name(const NavMeshAgent& a) {
    return a.GetGameObject().GetName();
}

// Extreme coordinates can need more than the buffer holds; snprintf then cuts the text short
// instead of overrunning.
std::string Str(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// Gives a waiting agent a crowd slot at the nearest mesh point and moves its transform there. It
// does nothing without a crowd or when the agent already has a slot, so Add, Build, Warp and
// Update may call it freely.
void Join(NavMeshAgent& agent) {
    State& s = S();
    if (!s.crowd || NavWorldAccess::Index(agent) >= 0)
        return;
    Vector3 pos = agent.GetTransform().GetPosition(), at;
    dtPolyRef ref;
    bool far;
    bool& logged = NavWorldAccess::OffMeshLogged(agent);
    if (!FindNearest(pos, ref, at, far)) {
        if (!logged)
            Log::Error("NavMeshAgent '" + Name(agent) + "' at " + Str(pos) +
                       " finds no navigation mesh near it");
        logged = true;
        return;
    }
    if (far && !logged) {
        Log::Error("NavMeshAgent '" + Name(agent) + "' at " + Str(pos) +
                   " is not on the navigation mesh; placed at the nearest point " + Str(at));
    }
    // Cleared when the agent joins on the mesh, so that a later stray is logged again.
    logged = far;
    dtCrowdAgentParams params = ParamsOf(agent);
    float p[3] = {at.x, at.y, at.z};
    int idx = s.crowd->addAgent(p, &params);
    if (idx < 0) {
        Log::Error("NavMeshAgent '" + Name(agent) + "': the crowd is full (" + std::to_string(kMaxAgents) +
                   " agents)");
        return;
    }
    NavWorldAccess::Index(agent) = idx;
    s.byIndex[static_cast<size_t>(idx)] = &agent;
    s.nearGoal[static_cast<size_t>(idx)] = 0;
    if (far || at != pos)
        agent.GetTransform().SetPosition(at);
    // Taken after SetPosition; an older version would make the next Update see this placement as a
    // move by hand and warp the agent.
    NavWorldAccess::Written(agent) = agent.GetTransform().GetVersion();
    // A destination set before joining, or held through a rebuild or warp, is requested anew
    // because the new slot knows nothing of it.
    if (NavWorldAccess::HasTarget(agent))
        NavWorld::RequestTarget(agent, NavWorldAccess::Destination(agent));
}

// Frees the slot but leaves the agent in State's list with its destination, so a later Join can
// take both up. It has to run while the crowd that gave the index still exists, or the index would
// be carried into another crowd.
void Leave(NavMeshAgent& agent) {
    State& s = S();
    int idx = NavWorldAccess::Index(agent);
    if (idx < 0)
        return;
    if (s.crowd)
        s.crowd->removeAgent(idx);
    s.byIndex[static_cast<size_t>(idx)] = nullptr;
    NavWorldAccess::Index(agent) = -1;
}

// Runs the Recast stages from triangles to polygon mesh, each started only if the one before
// succeeded. The caller must free pmesh and dmesh whatever the result, as a late failure can leave
// them allocated. A run that yields no polygons also counts as failure.
bool Rasterize(const NavBuildInput& in, rcContext& ctx, rcPolyMesh*& pmesh, rcPolyMeshDetail*& dmesh) {
    if (in.vertices.empty() || in.triangles.empty())
        return false;
    rcConfig cfg{};
    cfg.cs = std::max(0.01f, in.cellSize);
    cfg.ch = std::max(0.01f, in.cellHeight);
    cfg.walkableSlopeAngle = Clamp(in.agentSlope, 0.0f, 89.0f);
    // Recast wants whole voxels. Height and radius round up and climb rounds down, so the mesh
    // never promises more room or a higher step than asked for. With the defaults, height 2.0 at
    // 0.1 gives 20, climb 0.4 gives 4, and radius 0.5 at 0.2 gives 3 cells, which is 0.6 units.
    cfg.walkableHeight = static_cast<int>(std::ceil(std::max(0.1f, in.agentHeight) / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(std::max(0.0f, in.agentClimb) / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(std::max(0.0f, in.agentRadius) / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 20;
    // Detour takes at most 6 vertices per polygon, so a higher value would make
    // dtCreateNavMeshData fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const float* verts = &in.vertices[0].x;
    int nverts = static_cast<int>(in.vertices.size());
    int ntris = static_cast<int>(in.triangles.size() / 3);
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += in.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Bounds memory and build time: 16 million cells, or a square of 800 units a side at cell size
    // 0.2. The product is taken as long long because it could overflow an int.
    if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) {
        Log::Error("NavMeshSurface: the walkable area is too large for cell size " + std::to_string(cfg.cs));
        return false;
    }

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    bool ok = solid && chf && cset &&
              rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, in.triangles.data(), ntris,
                                areas.data());
        // The call above marks triangles by slope alone. Those of a blocking box lose the mark
        // again here but are still rasterized, so they stay solid without offering a floor.
        for (int i = 0; i < ntris; ++i) {
            if (in.areas[static_cast<size_t>(i)] == RC_NULL_AREA)
                areas[static_cast<size_t>(i)] = RC_NULL_AREA;
        }
        ok = rcRasterizeTriangles(&ctx, verts, nverts, in.triangles.data(), areas.data(), ntris, *solid,
                                  cfg.walkableClimb);
    }
    if (ok) {
        // The order matters: low steps within the climb height first become walkable from the
        // floor beside them, then ledges and spots without headroom are taken out, including any
        // the first filter let in.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    }
    if (ok) {
        // Obstacles are cut before erosion, so the agent radius is kept clear around them too.
        for (const auto& prism : in.carved) {
            std::vector<float> poly;
            for (const Vector3& v : prism.footprint) {
                poly.push_back(v.x);
                // Recast reads points as x, y, z but uses only x and z of the outline; the height
                // range comes from the two arguments after it.
                poly.push_back(prism.minY);
                poly.push_back(v.z);
            }
            rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(prism.footprint.size()), prism.minY,
                                 prism.maxY, RC_NULL_AREA, *chf);
        }
        // Each call reads what the one before left in chf: regions grow from the distance field,
        // which is measured on the eroded area, and contours trace the regions.
        ok = rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    }
    if (ok) {
        pmesh = rcAllocPolyMesh();
        dmesh = rcAllocPolyMeshDetail();
        ok =
            pmesh && dmesh && rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    return ok && pmesh->npolys > 0;
}

// The Detour tile of the input, as bytes; false when the input gives no walkable mesh.
bool MakeMeshData(const NavBuildInput& input, std::vector<unsigned char>& out) {
    // False switches off Recast's own log and timers.
    rcContext ctx(false);
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    bool ok = Rasterize(input, ctx, pmesh, dmesh);
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (ok) {
        for (int i = 0; i < pmesh->npolys; ++i) {
            // The query filter set in Build lets through polygons with kWalkFlag; one left at 0
            // would never be found.
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        }
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        // These three are in world units, unlike the voxel counts in rcConfig.
        params.walkableHeight = input.agentHeight;
        params.walkableRadius = input.agentRadius;
        params.walkableClimb = input.agentClimb;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = pmesh->cs;
        params.ch = pmesh->ch;
        params.buildBvTree = true;
        ok = dtCreateNavMeshData(&params, &data, &dataSize);
    }
    // Freed only now because params merely points into both meshes. Both calls accept null, which
    // is what an early failure leaves.
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (ok)
        out.assign(data, data + dataSize);
    dtFree(data);
    return ok;
}

// Compares exactly, order included. The same boxes listed in another order count as different,
// which costs a rebuild but never gives a wrong mesh.
bool SameInput(const NavBuildInput& a, const NavBuildInput& b) {
    auto samePrism = [](const NavBuildInput::Prism& p, const NavBuildInput::Prism& q) {
        return p.footprint == q.footprint && p.minY == q.minY && p.maxY == q.maxY;
    };
    return a.vertices == b.vertices && a.triangles == b.triangles && a.areas == b.areas &&
           std::equal(a.carved.begin(), a.carved.end(), b.carved.begin(), b.carved.end(), samePrism) &&
           a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentClimb == b.agentClimb &&
           a.agentSlope == b.agentSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight;
}

// A mesh being built ahead on another thread. Recast and Detour keep no shared state while they
// build: the thread only reads its own copy of the input.
struct Ahead {
    NavBuildInput input;
    // Holds nullopt when the build gave no walkable mesh, so that a failure can be told from data.
    std::future<std::optional<std::vector<unsigned char>>> data;
};

// Neither this nor State is locked, so BuildAhead and Build belong on one thread; the worker
// touches neither.
std::optional<Ahead>& Pending() {
    static std::optional<Ahead> pending;
    return pending;
}

// An arena is built from the same boxes on every visit, and a build is most of the frame that
// opens it: the last mesh is kept with its input (a few tens of KB) and reused when they match.
const std::vector<unsigned char>* MeshDataFor(const NavBuildInput& input) {
    struct Built {
        NavBuildInput input;
        std::vector<unsigned char> data;
    };
    // The returned pointer leads into this cache and holds until a call with other input replaces
    // it, so Build copies the bytes at once.
    static std::optional<Built> last;
    if (last && SameInput(last->input, input))
        return &last->data;
    // Dropped before the new build, so after a failure nothing is cached and the next call tries
    // again.
    last.reset();
    std::vector<unsigned char> data;
    if (std::optional<Ahead>& ahead = Pending(); ahead && SameInput(ahead->input, input)) {
        // Waits if the worker is still busy; a deferred build runs here, on the calling thread. A
        // pending build for other input is left alone and this mesh is made in place.
        std::optional<std::vector<unsigned char>> made = ahead->data.get();
        ahead.reset();
        if (!made)
            return nullptr;
        data = std::move(*made);
    } else if (!MakeMeshData(input, data)) {
        return nullptr;
    }
    last = Built{input, std::move(data)};
    return &last->data;
}

}  // namespace

void NavWorld::BuildAhead(const NavBuildInput& input) {
    std::optional<Ahead>& ahead = Pending();
    // The same geometry is already under way or waiting to be collected; starting again would
    // throw that work away.
    if (ahead && SameInput(ahead->input, input))
        return;
    ahead.reset();  // waits for an unused one still running
    auto build = [copy = input]() -> std::optional<std::vector<unsigned char>> {
        std::vector<unsigned char> data;
        if (!MakeMeshData(copy, data))
            return std::nullopt;
        return data;
    };
#ifdef __EMSCRIPTEN__
    // The page runs without threads: the mesh is then made when the arena first asks for it.
    constexpr std::launch kPolicy = std::launch::deferred;
#else
    constexpr std::launch kPolicy = std::launch::async;
#endif
    ahead = Ahead{input, std::async(kPolicy, std::move(build))};
}

// Live state is not touched until the new mesh is ready, so a failed build leaves the former mesh,
// its owner and its agents as they were.
bool NavWorld::Build(const NavBuildInput& input, const NavMeshSurface* owner) {
    EnsureCreated();
    const std::vector<unsigned char>* built = MeshDataFor(input);
    if (built == nullptr)
        return false;
    // The mesh owns and frees its copy.
    const int dataSize = static_cast<int>(built->size());
    // Has to come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with Detour's
    // own free.
    auto* data = static_cast<unsigned char*>(dtAlloc(built->size(), DT_ALLOC_PERM));
    if (data == nullptr)
        return false;
    std::copy(built->begin(), built->end(), data);
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // A failed init has not taken the bytes over, so they are still ours to free.
        dtFree(data);
        return false;
    }
    State& s = S();
    // Agents give up their slots while the old crowd exists. Crowd and query are then replaced or
    // dropped before the assignment to s.mesh frees the mesh they refer to.
    for (NavMeshAgent* a : s.agents)
        Leave(*a);
    s.crowd.reset();
    s.query.reset(dtAllocNavMeshQuery());
    s.query->init(mesh.get(), 2048);
    s.mesh = std::move(mesh);
    s.crowd.reset(dtAllocCrowd());
    // The largest agent radius the crowd plans for: a surface radius of 0.5 gives 2.0, a radius of
    // 1 gives 4.0.
    s.crowd->init(kMaxAgents, std::max(2.0f, input.agentRadius * 4), s.mesh.get());
    // Low-quality sampling keeps a crowd of a hundred cheap; people in a park need no finer steering.
    dtObstacleAvoidanceParams avoid = *s.crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    s.crowd->setObstacleAvoidanceParams(0, &avoid);
    // Must come before the agents join, since Join searches the mesh through this filter.
    s.filter.setIncludeFlags(kWalkFlag);
    s.owner = owner;
    for (NavMeshAgent* a : s.agents)
        Join(*a);
    return true;
}

// Does nothing unless this surface built the live mesh. If A builds and then B, destroying A
// leaves B's mesh in place. Agents stay listed and join again at the next Build.
void NavWorld::Release(const NavMeshSurface* owner) {
    State& s = S();
    if (s.owner != owner || !s.mesh)
        return;
    for (NavMeshAgent* a : s.agents)
        Leave(*a);
    s.crowd.reset();
    s.query.reset();
    s.mesh.reset();
    s.owner = nullptr;
}

bool NavWorld::HasMesh() {
    return S().mesh != nullptr;
}

bool NavWorld::NearestPoint(const Vector3& p, Vector3& out, bool& far) {
    dtPolyRef ref;
    return FindNearest(p, ref, out, far);
}

// Listing the agent even when there is no mesh is what lets Build or Update join it later. Adding
// it twice keeps a single entry.
void NavWorld::Add(NavMeshAgent& agent) {
    EnsureCreated();
    State& s = S();
    if (std::find(s.agents.begin(), s.agents.end(), &agent) == s.agents.end())
        s.agents.push_back(&agent);
    Join(agent);
}

// State holds plain pointers, so this has to run before an agent is destroyed.
void NavWorld::Remove(NavMeshAgent& agent) {
    State& s = S();
    Leave(agent);
    s.agents.erase(std::remove(s.agents.begin(), s.agents.end(), &agent), s.agents.end());
}

// Snaps the target to the mesh and hands it to the crowd, which plans the path in its later
// updates; true means accepted, not that a path exists. The snapped point replaces the agent's
// destination, so a rejoin heads for that one. HasTarget is left to the caller, and an agent
// without a slot gets false with its destination untouched.
bool NavWorld::RequestTarget(NavMeshAgent& agent, const Vector3& target) {
    State& s = S();
    int idx = NavWorldAccess::Index(agent);
    if (idx < 0 || !s.crowd)
        return false;
    dtPolyRef ref;
    Vector3 at;
    bool far;
    if (!FindNearest(target, ref, at, far)) {
        Log::Error("NavMeshAgent '" + Name(agent) + "': destination " + Str(target) +
                   " has no navigation mesh near it");
        return false;
    }
    if (far) {
        Log::Error("NavMeshAgent '" + Name(agent) + "': destination " + Str(target) +
                   " is off the navigation mesh; heading for the nearest point " + Str(at));
    }
    NavWorldAccess::Destination(agent) = at;
    float p[3] = {at.x, at.y, at.z};
    return s.crowd->requestMoveTarget(idx, ref, p);
}

void NavWorld::ClearTarget(NavMeshAgent& agent) {
    State& s = S();
    int idx = NavWorldAccess::Index(agent);
    if (idx >= 0 && s.crowd)
        s.crowd->resetMoveTarget(idx);
}

// The crowd cannot move an agent in place, so it leaves and joins at the new spot: its velocity
// starts from zero, its index may change and Join requests its target again. A position that is
// not finite is replaced by the current one. False can also mean that the crowd is full.
bool NavWorld::Warp(NavMeshAgent& agent, const Vector3& position) {
    State& s = S();
    if (!s.crowd)
        return false;
    Leave(agent);
    agent.GetTransform().SetPosition(Finite(position) ? position : agent.GetTransform().GetPosition());
    Join(agent);
    return NavWorldAccess::Index(agent) >= 0;
}

void NavWorld::PushParams(NavMeshAgent& agent) {
    State& s = S();
    int idx = NavWorldAccess::Index(agent);
    if (idx < 0 || !s.crowd)
        return;
    // Passes the nearGoal state on, or changing the speed close to the goal would switch avoidance
    // back on.
    dtCrowdAgentParams p = ParamsOf(agent, s.nearGoal[static_cast<size_t>(idx)] != 0);
    s.crowd->updateAgentParameters(idx, &p);
}

Vector3 NavWorld::Velocity(const NavMeshAgent& agent) {
    State& s = S();
    int idx = agent.IsOnNavMesh() ? NavWorldAccess::Index(const_cast<NavMeshAgent&>(agent)) : -1;
    if (idx < 0 || !s.crowd)
        return Vector3(0.0f);
    const dtCrowdAgent* ag = s.crowd->getAgent(idx);
    return Vector3(ag->vel[0], ag->vel[1], ag->vel[2]);
}

// Sums the horizontal legs from the agent through the corners the crowd has worked out. The crowd
// knows just the next few, so unless the last one is marked as the path's end, a straight line to
// the target stands in for the rest. With corners 3 and 4 units on and the target 5 beyond, the
// result is 12, and the true path may be longer.
float NavWorld::Remaining(const NavMeshAgent& agent) {
    State& s = S();
    int idx = NavWorldAccess::Index(const_cast<NavMeshAgent&>(agent));
    if (idx < 0 || !s.crowd || !agent.HasPath())
        return 0.0f;
    const dtCrowdAgent* ag = s.crowd->getAgent(idx);
    float total = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const float* c = &ag->cornerVerts[i * 3];
        total += dtVdist2D(prev, c);
        prev = c;
    }
    const float* target = ag->targetPos;
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        total += dtVdist2D(prev, target);
    return total;
}

void NavWorld::Update(float dt) {
    State& s = S();
    if (!s.crowd) {
        return;
    }
    // Runs before the crowd step so that new and hand-moved agents walk from their real place this
    // frame. It also runs when dt is 0, so a warp takes effect while time stands still.
    for (NavMeshAgent* a : s.agents) {
        if (NavWorldAccess::Index(*a) < 0) {
            Join(*a);
        } else if (a->GetTransform().GetVersion() != NavWorldAccess::Written(*a)) {
            Warp(*a, a->GetTransform().GetPosition());  // moved by hand
        }
    }
    if (dt <= 0)
        return;
    s.crowd->update(dt, nullptr);
    // Goes through a copy, so the loop stays valid should the list change while transforms are
    // written.
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(s.agents)) {
        int idx = NavWorldAccess::Index(*a);
        if (idx < 0)
            continue;
        const dtCrowdAgent* ag = s.crowd->getAgent(idx);
        Vector3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        if (!Finite(pos))
            continue;
        Transform& t = a->GetTransform();
        // The vertical part is dropped so that agents stay upright on slopes. Below 0.05 units per
        // second the direction means little, and the object keeps its facing.
        Vector3 vel(ag->vel[0], 0, ag->vel[2]);
        if (Length(vel) > 0.05f && a->GetAngularSpeed() > 0) {
            t.SetRotation(RotateTowards(t.GetRotation(), LookRotation(vel), a->GetAngularSpeed() * dt));
        }
        t.SetPosition(pos);
        // Read after both the rotation and the position are written; otherwise the agent would be
        // warped, and lose its velocity, every frame.
        NavWorldAccess::Written(*a) = t.GetVersion();
        float remaining = Remaining(*a);
        // Arrival: the floor of 0.1 lets an agent with stopping distance 0 finish, as it seldom
        // hits the exact point. A stopped agent keeps its target even when this close.
        if (NavWorldAccess::HasTarget(*a) && !a->GetIsStopped() &&
            remaining <= std::max(a->GetStoppingDistance(), 0.1f)) {
            s.crowd->resetMoveTarget(idx);
            NavWorldAccess::HasTarget(*a) = false;
        }
        // Worked out after the arrival test, so arriving turns avoidance back on. A radius of 0.5
        // switches it off within 1.25 units of the goal; parameters are sent only when this
        // changes.
        bool near = NavWorldAccess::HasTarget(*a) && remaining < a->GetRadius() * 2.5f;
        if (near != (s.nearGoal[static_cast<size_t>(idx)] != 0)) {
            s.nearGoal[static_cast<size_t>(idx)] = near;
            dtCrowdAgentParams p = ParamsOf(*a, near);
            s.crowd->updateAgentParameters(idx, &p);
        }
    }
}

// Adds both hooks once; the flag is never cleared, so they are counted on to outlast a reset. The
// reset hook empties State but not the mesh bytes kept by MeshDataFor, so the next scene can still
// reuse them.
void NavWorld::EnsureCreated() {
    if (g_Hooked)
        return;
    g_Hooked = true;
    Engine::AddHook(FrameHook::Navigation, [] { Update(Time::GetDeltaTime()); });
    Engine::AddResetHook([] {
        State& s = S();
        s.agents.clear();
        std::fill(s.byIndex.begin(), s.byIndex.end(), nullptr);
        s.crowd.reset();
        s.query.reset();
        s.mesh.reset();
        s.owner = nullptr;
    });
}

}  // namespace detail
}  // namespace engine
