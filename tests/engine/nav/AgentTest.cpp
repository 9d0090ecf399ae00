// Agents on a built mesh: walking around obstacles, bad positions and destinations, leaving the crowd.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Rejects NaN as well as infinity, in each of the three components.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A wall across the middle of the floor as a solid box under the level.
GameObject* SolidWall(GameObject& level, int layer) {
    // WhatBlocksIsDecidedByTheGeometryUnderTheSurface looks the wall up by this name to remove it
    // after each case.
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(layer);
    wall->GetTransform().SetParent(&level.GetTransform());
    wall->GetTransform().SetPosition(Vector3(0, 1, 0));
    // Centred at (0, 1, 0), so it covers x from -7 to 7, y from 0 to 2 and z from -0.5 to 0.5.
    wall->AddComponent<BoxCollider>()->SetSize(Vector3(14, 2, 1));
    return wall;
}

class AgentTest : public testing::EngineTest {
protected:
    // Sets up the geometry but does not build the mesh. That happens in a test's first frames or
    // through BuildNavMesh, so a test can still change the level before it.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsComponents();
        RegisterNavComponents();
        // A 20 x 20 floor (top at y = 0) with a wall across the middle, open at both ends.
        MakeLevel();
        // A root object, not a child of the level: an obstacle component counts even when it is
        // outside the surface's own hierarchy.
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform().SetPosition(Vector3(0, 1, 0));
        auto* obstacle = wall->AddComponent<NavMeshObstacle>();
        // Reaches from x = -7 to 7 on a floor from -10 to 10, which leaves a gap of 3 at each end.
        obstacle->Size = Vector3(14, 2, 1);
    }
    // Also called by a test after it has destroyed the first level. surface is then replaced, and
    // the old pointer must not be used in between.
    void MakeLevel() {
        GameObject* level = GameObject::Create("Level");
        surface = level->AddComponent<NavMeshSurface>();
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform().SetParent(&level->GetTransform());
        floor->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
    }
    static NavMeshAgent* Agent(Vector3 at) {
        GameObject* go = GameObject::Create("Person");
        // Placed before the component is added, so the agent finds its object already in position.
        go->GetTransform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    NavMeshSurface* surface = nullptr;
};

TEST_F(AgentTest, WalksAroundAnObstacleToItsDestination) {
    NavMeshAgent* agent = Agent(Vector3(0, 0, -6));
    // The mesh is built during this frame; a destination can be accepted once it exists.
    Frames(1);
    ASSERT_TRUE(surface->IsBuilt());
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 6)));
    float widest = 0;
    bool arrived = FramesUntil(
        [&] {
            // The condition also does the measuring: it keeps the largest distance from the line x
            // = 0. Start and goal are both on that line, so a straight walk stays near 0, while a
            // detour has to pass the wall's end at 7.
            widest = std::max(widest, std::fabs(agent->GetTransform().GetPosition().x));
            return Distance(agent->GetTransform().GetPosition(), Vector3(0, 0, 6)) < 0.5f;
        },
        20.0f);
    EXPECT_TRUE(arrived);
    EXPECT_GT(widest, 7.0f);  // went round the wall's end, not through it
    // Half a second more shows that the agent has come to rest at the goal and is not just passing
    // through.
    Frames(30);
    EXPECT_LT(Distance(agent->GetTransform().GetPosition(), Vector3(0, 0, 6)), 0.5f);
    EXPECT_FLOAT_EQ(agent->GetRemainingDistance(), 0.0f);
    EXPECT_LT(Length(agent->GetVelocity()), 0.5f);
}

TEST_F(AgentTest, WhatBlocksIsDecidedByTheGeometryUnderTheSurface) {
    // make is a plain function pointer, so the lambdas below cannot capture and get the level as
    // an argument.
    struct Case {
        const char* name;
        void (*make)(GameObject& level);
        bool blocks;
    };
    const Case cases[] = {
        {"a solid box on a walkable layer", [](GameObject& l) { SolidWall(l, 0); }, true},
        {"a solid box on a layer that is not walkable",
         [](GameObject& l) {
             // Clears bit 5 alone, so the other layers stay walkable. The wall on layer 5 must
             // still block: a solid box that cannot be walked on is an obstacle, not a gap in the
             // input.
             l.GetComponent<NavMeshSurface>()->WalkableLayers = ~(1 << 5);
             SolidWall(l, 5);
         },
         true},
        {"a box that is a trigger",
         [](GameObject& l) { SolidWall(l, 0)->GetComponent<BoxCollider>()->SetIsTrigger(true); }, false},
        {"a box moved by physics",
         [](GameObject& l) { SolidWall(l, 0)->AddComponent<Rigidbody>()->SetIsKinematic(true); }, false},
    };
    GameObject* level = GameObject::Find("Level");
    // The fixture's obstacle would block in each case, so only the wall made by the case may
    // remain.
    DestroyImmediate(GameObject::Find("Wall"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*level);
        // Built by hand because the geometry changes with each case while the surface stays the
        // same.
        ASSERT_TRUE(surface->BuildNavMesh());
        NavMeshAgent* agent = Agent(Vector3(0, 0, -6));
        Frames(1);
        agent->SetDestination(Vector3(0, 0, 6));
        float widest = 0;
        EXPECT_TRUE(FramesUntil(
            [&] {
                widest = std::max(widest, std::fabs(agent->GetTransform().GetPosition().x));
                return Distance(agent->GetTransform().GetPosition(), Vector3(0, 0, 6)) < 0.5f;
            },
            20.0f));
        // One comparison checks both outcomes: a blocking wall must force the detour, and any
        // other box must allow the straight way through.
        EXPECT_EQ(widest > 7.0f, c.blocks) << widest;
        // Removed at once, not deferred, so that neither this agent nor the wall is there when the
        // next case builds its mesh.
        DestroyImmediate(&agent->GetGameObject());
        DestroyImmediate(level->GetTransform().Find("Wall")
                             ? &level->GetTransform().Find("Wall")->GetGameObject()
                             : nullptr);
        // All bits set means all layers, which undoes the mask of the second case.
        surface->WalkableLayers = -1;
    }
}

TEST_F(AgentTest, OffMeshPlacesAndDestinationsSnapToTheNearestMeshPoint) {
    // The floor ends at x = 10, so this is 30 units beyond it and 3 above.
    NavMeshAgent* agent = Agent(Vector3(40, 3, 0));
    Frames(2);
    EXPECT_TRUE(LogHas("is not on the navigation mesh"));
    Vector3 placed = agent->GetTransform().GetPosition();
    ASSERT_TRUE(Finite(placed));
    EXPECT_LT(placed.x, 10.0f);
    EXPECT_NEAR(placed.y, 0.0f, 0.3f);

    EXPECT_TRUE(agent->SetDestination(Vector3(5, 0, -100)));
    EXPECT_TRUE(LogHas("is off the navigation mesh"));
    // The requested point cannot be reached, so the end of the path is the sign of arrival, not
    // the distance to the request.
    bool arrived = FramesUntil([&] { return !agent->HasPath(); }, 20.0f);
    EXPECT_TRUE(arrived);
    Vector3 end = agent->GetTransform().GetPosition();
    ASSERT_TRUE(Finite(end));
    EXPECT_NEAR(end.x, 5.0f, 0.5f);
    EXPECT_NEAR(end.z, -9.5f, 0.4f);  // the floor's edge less the agent radius

    const float nan = std::nanf("");
    EXPECT_FALSE(agent->SetDestination(Vector3(nan, 0, 0)));
    // A position that is not finite must not get into the transform or take the agent off the
    // mesh.
    agent->Warp(Vector3(0, nan, 0));
    Frames(5);
    EXPECT_TRUE(Finite(agent->GetTransform().GetPosition()));
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(AgentTest, SamplePositionFindsTheNearestMeshPointWithinReach) {
    Vector3 hit(-1.0f);
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(3, 0, 5), hit, 2.0f)) << "no mesh is built yet";
    Frames(2);
    // Asked from 1 above the floor: the point found lies on the mesh below, with x and z kept.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(3, 1, 5), hit, 2.0f));
    EXPECT_NEAR(hit.x, 3.0f, 0.05f);
    EXPECT_NEAR(hit.y, 0.0f, 0.3f);
    EXPECT_NEAR(hit.z, 5.0f, 0.05f);
    // Beyond the floor's edge the nearest point is on the edge, less the agent radius.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(12, 0, 5), hit, 4.0f));
    // x = 12 is about 2.5 from the mesh edge near 9.5, within the reach of 4. From x = 30 below,
    // the gap is about 20.5, so that query misses.
    EXPECT_NEAR(hit.x, 9.5f, 0.4f);
    const Vector3 before = hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(30, 0, 5), hit, 4.0f));
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(std::nanf(""), 0, 5), hit, 4.0f));
    EXPECT_EQ(hit, before) << "a miss must leave hit alone";
}

// A level built again from the same boxes may reuse its last mesh; any change must still show.
TEST_F(AgentTest, RebuiltMeshesFollowTheGeometryAlsoWhenALevelComesBack) {
    // Tells whether the mesh has a hole where the wall stands. The first query guards the second:
    // without any mesh both would miss, and that would look like a hole. The wall reaches 0.5 to
    // either side of z = 0, so a search of 0.3 from its centre finds nothing if it was cut out.
    auto wallCarved = [] {
        Vector3 hit;
        EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 5), hit, 0.3f)) << "the floor has a mesh";
        return !NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f);
    };
    GameObject* wall = GameObject::Find("Wall");
    Frames(1);
    EXPECT_TRUE(wallCarved());
    wall->SetActive(false);
    // Switching the wall off does not count as a new mesh; this build has to pick it up.
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(wallCarved());

    DestroyImmediate(GameObject::Find("Level"));
    Vector3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 5), hit, 0.3f)) << "the level took its mesh";
    MakeLevel();  // the same level again, the wall still away
    // Added before the new level has its mesh, so the walk below also covers an agent that was
    // there first.
    NavMeshAgent* agent = Agent(Vector3(0, 0, -6));
    Frames(1);
    ASSERT_TRUE(surface->IsBuilt());
    // The mesh must match the level without its wall, not the first mesh that had the hole.
    EXPECT_FALSE(wallCarved());
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 6)));
    EXPECT_TRUE(FramesUntil(
        [&] { return Distance(agent->GetTransform().GetPosition(), Vector3(0, 0, 6)) < 0.5f; }, 20.0f));

    // Back to the first geometry; a mesh kept from the build without the wall would now be wrong.
    wall->SetActive(true);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(wallCarved());
}

// A scene built ahead starts its mesh then; what the scene holds when it wakes is what counts, and
// the people of the scene walk on the mesh made ahead.
TEST_F(AgentTest, AMeshStartedWithAPreparedSceneIsTheMeshOfTheSceneAsItWakes) {
    auto wallCarved = [] {
        Vector3 hit;
        EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 5), hit, 0.3f)) << "the floor has a mesh";
        return !NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f);
    };
    GameObject* arenaWall = nullptr;
    // Called when the scene is prepared. Only the root is handed over, as the floor and the wall
    // hang below it. arenaWall is set anew on each call, so it points into the scene prepared
    // last.
    SceneManager::SetBuilder([&](const std::string&, std::vector<GameObject*>& roots) {
        GameObject* arena = GameObject::CreateTemplate("Arena");
        arena->AddComponent<NavMeshSurface>();
        GameObject* floor = GameObject::CreateTemplate("Floor");
        floor->GetTransform().SetParent(&arena->GetTransform());
        floor->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
        arenaWall = GameObject::CreateTemplate("ArenaWall");
        arenaWall->GetTransform().SetParent(&arena->GetTransform());
        arenaWall->GetTransform().SetPosition(Vector3(0, 1, 0));
        arenaWall->AddComponent<NavMeshObstacle>()->Size = Vector3(14, 2, 1);
        roots.push_back(arena);
        return true;
    });
    for (bool wallGoesBeforeWaking : {false, true}) {
        SCOPED_TRACE(wallGoesBeforeWaking ? "changed after it was prepared" : "as prepared");
        // The wall is still active here in both rounds. In the second it is switched off between
        // preparing and loading, so a mesh started with the wall in place no longer fits and must
        // not be the one in use.
        SceneManager::PrepareScene("Arena");
        if (wallGoesBeforeWaking)
            arenaWall->SetActive(false);
        SceneManager::LoadScene("Arena");
        // The loaded scene is looked up after this frame, when its objects are awake.
        Frames(1);
        NavMeshSurface* arena = GameObject::Find("Arena")->GetComponent<NavMeshSurface>();
        ASSERT_TRUE(arena->IsBuilt());
        EXPECT_EQ(wallCarved(), !wallGoesBeforeWaking);
        // The mesh made ahead is one agents walk on, not only one the queries find.
        NavMeshAgent* agent = Agent(Vector3(0, 0, -6));
        Frames(1);
        ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 6)));
        EXPECT_TRUE(FramesUntil(
            [&] { return Distance(agent->GetTransform().GetPosition(), Vector3(0, 0, 6)) < 0.5f; }, 20.0f));
    }
    // The builder refers to a local of this test, so it has to be removed before the test returns.
    SceneManager::SetBuilder({});
}

TEST_F(AgentTest, StoppedAndDisabledAgentsStayWhereTheyAre) {
    NavMeshAgent* agent = Agent(Vector3(-5, 0, -6));
    Frames(1);
    // The wall lies between start and goal, so after ten frames the agent is still on its way when
    // it is stopped.
    agent->SetDestination(Vector3(-5, 0, 6));
    Frames(10);
    agent->SetIsStopped(true);
    // Gives the agent a second to lose its speed. The position is taken after that, so the check
    // below measures drift and not braking.
    Frames(60);
    Vector3 held = agent->GetTransform().GetPosition();
    Frames(30);
    EXPECT_LT(Distance(agent->GetTransform().GetPosition(), held), 0.01f);

    agent->SetEnabled(false);
    agent->GetTransform().SetPosition(Vector3(0, 5, 30));  // off the mesh: free of the crowd now
    Frames(30);
    // Exact equality: a disabled agent must not write to its transform at all.
    EXPECT_EQ(agent->GetTransform().GetPosition(), Vector3(0, 5, 30));
    EXPECT_FALSE(agent->IsOnNavMesh());
}

TEST_F(AgentTest, NoWalkableGeometryLogsAndLeavesAgentsAlone) {
    // Without the floor only the wall's obstacle is left, and that offers nothing to walk on.
    GameObject::Find("Level/Floor")->SetActive(false);
    NavMeshAgent* agent = Agent(Vector3(1, 2, 3));
    Frames(3);
    EXPECT_TRUE(LogHas("found no walkable geometry"));
    EXPECT_FALSE(agent->SetDestination(Vector3(0)));
    // With no mesh to snap to, the agent keeps its exact position, unlike one that is merely off
    // an existing mesh.
    EXPECT_EQ(agent->GetTransform().GetPosition(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine
