// Raycasts and sphere overlaps: masks, hit points, order, and the transforms moved this frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Places colliders without rigid bodies and compares rays, sphere overlaps and bounds with
// positions worked out by hand. Make creates the object and hands back its collider, which the
// tests then size, move or turn into a trigger. Several tests query without running a frame, so
// the answers must reflect the transforms and sizes as they stand at the call. Layer masks are bit
// sets in which bit n selects layer n.
class QueryTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsComponents();
    }
    template <class T>
    static T* Make(const char* name, Vector3 pos, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(pos);
        return go->AddComponent<T>();
    }
};

TEST_F(QueryTest, GroundRayHitsLayerTwelveAndMissesOverAGap) {
    // Two ground slabs (top at y = 0) with a gap from x = 5 to x = 7, and a crate on layer 0.
    Make<BoxCollider>("Ground1", Vector3(0, -0.5f, 0), 12)->SetSize(Vector3(10, 1, 10));
    // Spans x = 12 - 5 = 7 to 17, while the first slab ends at x = 5, which leaves the gap that
    // the ray at x = 6 falls through.
    Make<BoxCollider>("Ground2", Vector3(12, -0.5f, 0), 12)->SetSize(Vector3(10, 1, 10));
    Make<BoxCollider>("Crate", Vector3(1, 1, 1), 0)->SetSize(Vector3(1.0f));
    Make<BoxCollider>("Plate", Vector3(20, -0.01f, 0), 12)
        ->SetSize(Vector3(4, 0.02f, 4));  // thinner than a margin
    struct Case {
        float x, z;
        bool hit;
        const char* expectName;
    };
    const Case cases[] = {{0, 0, true, "Ground1"},
                          {1, 1, true, "Ground1"},
                          {6, 0, false, ""},
                          {9, 2, true, "Ground2"},
                          {20.5f, 1, true, "Plate"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The mask 4096 is 1 << 12, so the ray at (1, 1) passes through the crate on layer 0 and
        // reports the slab beneath it.
        auto hit = Physics::Raycast(Vector3(c.x, 10, c.z), Vec3::Down(), 20.0f, 4096);
        ASSERT_EQ(hit.has_value(), c.hit);
        // A miss has no hit to read, so the checks below apply only to rays that landed.
        if (!c.hit)
            continue;
        EXPECT_NEAR(hit->Point.x, c.x, 1e-4);
        EXPECT_NEAR(hit->Point.y, 0.0f, 1e-3);
        EXPECT_NEAR(hit->Point.z, c.z, 1e-4);
        EXPECT_NEAR(hit->Distance, 10.0f, 1e-3);
        EXPECT_NEAR(hit->Normal.y, 1.0f, 1e-4);
        EXPECT_EQ(hit->Collider->GetGameObject().GetName(), c.expectName);
    }
    // Without the mask the crate is nearer; a short ray stops before the ground.
    auto any = Physics::Raycast(Vector3(1, 10, 1), Vec3::Down(), 20.0f);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->Collider->GetGameObject().GetName(), "Crate");
    // Starting at y = 10 with length 9, the ray ends at y = 1, one unit above the slab.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vec3::Down(), 9.0f, 4096));
    // The two hits are the crate and the slab under it.
    EXPECT_EQ(Physics::RaycastAll(Vector3(1, 10, 1), Vec3::Down(), 20.0f).size(), 2u);
}

TEST_F(QueryTest, RaySeesAColliderMovedThisFrameAndTriggersOnRequest) {
    auto* wall = Make<BoxCollider>("Wall", Vector3(0, 0, 50), 0);
    wall->SetIsTrigger(true);
    Frames(1);
    // No frame runs between this move and the ray, so the query itself has to pick up the new
    // transform. The unit box at z = 5 has its near face at 4.5.
    wall->GetTransform().SetPosition(Vector3(0, 0, 5));
    auto hit = Physics::Raycast(Vector3(0), Vec3::Forward(), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-3);
    // The wall is a trigger: the default query above reports it, and only the explicit Ignore
    // leaves it out.
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::Forward(), 100.0f, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
    // A scale change rebuilds the shape: the box now starts 1.5 nearer.
    wall->GetTransform().SetLocalScale(Vector3(4.0f));
    hit = Physics::Raycast(Vector3(0), Vec3::Forward(), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Distance, 3.0f, 1e-3);
}

TEST_F(QueryTest, OverlapSphereReturnsTheMaskedCollidersInsideInCreationOrder) {
    auto* far = Make<SphereCollider>("Far", Vector3(0, 0, 6), 11);               // 5.5 away: outside
    auto* near2 = Make<BoxCollider>("Near2", Vector3(3.8f, 0, 0), 11);           // face at 3.3: inside
    auto* other = Make<SphereCollider>("OtherLayer", Vector3(1, 0, 0), 7);       // wrong layer
    auto* capsule = Make<CapsuleCollider>("Capsule", Vector3(0, 0, -4.2f), 11);  // reaches to 3.2
    auto* near1 = Make<SphereCollider>("Near1", Vector3(0, 1, 0), 11);
    auto* trigger = Make<BoxCollider>("Trigger", Vector3(-2, 0, 0), 11);
    trigger->SetIsTrigger(true);
    capsule->SetDirection(CapsuleCollider::Axis::Z);
    (void)far;
    (void)other;
    // The mask 2048 is 1 << 11, which rules out the sphere on layer 7 although it lies well inside
    // the radius.
    auto found = Physics::OverlapSphere(Vector3(0), 4.0f, 2048);
    // Near1 is the closest to the centre yet comes third, so an order sorted by distance would
    // fail the comparison.
    std::vector<Collider*> expected = {near2, capsule, near1, trigger};
    EXPECT_EQ(found, expected);
    auto solid = Physics::OverlapSphere(Vector3(0), 4.0f, 2048, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid, (std::vector<Collider*>{near2, capsule, near1}));
    // No collider was put on layer 3, so the result is an empty list.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0), 4.0f, 1 << 3).empty());
}

TEST_F(QueryTest, BoundsFollowScaleRotationAndCenter) {
    auto* box = Make<BoxCollider>("Box", Vector3(10, 0, 0), 0);
    box->SetSize(Vector3(2, 1, 1));
    box->SetCenter(Vector3(0, 1, 0));
    box->GetTransform().SetLocalScale(Vector3(2.0f));
    box->GetTransform().SetRotation(Euler(0, 90, 0));
    // Half sizes (1, 0.5, 0.5) double to (2, 1, 1), and the quarter turn about Y swaps x and z to
    // give extents (1, 1, 2). The local centre offset is scaled too, so the centre lands at (10,
    // 2, 0).
    Bounds b = box->GetBounds();
    EXPECT_NEAR(b.Center.y, 2.0f, 1e-4);
    EXPECT_NEAR(b.Extents.x, 1.0f, 1e-4);
    EXPECT_NEAR(b.Extents.z, 2.0f, 1e-4);
    // The point is already level with the centre in y and z, so only x is clamped, to 10 - 1 = 9.
    Vector3 p = box->ClosestPointOnBounds(Vector3(0, 2, 0));
    EXPECT_NEAR(p.x, 9.0f, 1e-4);
    EXPECT_TRUE(b.Contains(Vector3(10, 2, 1.9f)));
}

TEST_F(QueryTest, InvalidSizesAreRaisedToTheMinimumWithALogLine) {
    struct Case {
        const char* name;
        void (*make)(GameObject&);
    };
    const Case cases[] = {
        {"box zero and negative",
         [](GameObject& g) { g.AddComponent<BoxCollider>()->SetSize(Vector3(0, -1, 1)); }},
        {"sphere negative", [](GameObject& g) { g.AddComponent<SphereCollider>()->SetRadius(-2); }},
        {"capsule zero",
         [](GameObject& g) {
             g.AddComponent<CapsuleCollider>()->SetHeight(0);
             g.GetComponent<CapsuleCollider>()->SetRadius(0);
         }},
        {"zero scale",
         [](GameObject& g) {
             g.GetTransform().SetLocalScale(Vector3(0.0f));
             g.AddComponent<BoxCollider>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case could satisfy the check below.
        Log::ClearCaptured();
        GameObject* go = GameObject::Create("Bad");
        c.make(*go);
        Frames(2);
        EXPECT_TRUE(LogHas("invalid")) << c.name;
        Bounds b = go->GetComponent<Collider>()->GetBounds();
        for (int i = 0; i < 3; ++i) {
            // The comparison with zero would accept infinity, so finiteness is checked separately.
            EXPECT_TRUE(std::isfinite(b.Extents[i]));
            EXPECT_GT(b.Extents[i], 0.0f);
        }
        // The ray stops at y = 2, so a hit would mean that the corrected shape had grown far
        // beyond a minimum size.
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vec3::Down(), 3.0f));
        // The corrected collider must still be found at the origin. The count of one also depends
        // on the object of the previous case having been destroyed at once.
        EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 0.01f).size(), 1u);
        DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace engine
