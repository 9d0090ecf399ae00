// Dynamic bodies: velocity-driven motion, stopping dead, gravity and the ragdoll going limp.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RagdollPuppet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Runs dynamic bodies through whole frames and checks where their transforms end up. The tests
// share one ground slab whose top is at y = 0, so heights can be read straight from positions. The
// Driver behaviour passes its velocity field to the Rigidbody beside it in the fixed step, which
// lets a test steer a body by writing that field between calls to Frames. Component registration
// has to come first, so SetUp does it before a scene is built.
struct Driver final : Behaviour {
    POLYPOD_COMPONENT(Driver)
    Vector3 velocity{0.0f};
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        // Overwrites the whole velocity, so with the y of 0 used here the downward speed gained
        // from gravity is discarded as well.
        rb->SetVelocity(velocity);
        if (velocity == Vector3(0.0f))
            rb->SetAngularVelocity(Vector3(0.0f));
    }
};

class BodyTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsComponents();
    }
    static GameObject* Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->SetLayer(12);
        // The slab is 1 thick, so a centre at -0.5 puts its top at y = 0.
        g->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        g->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
        return g;
    }
};

TEST_F(BodyTest, VelocitySetEveryFixedStepMovesSpeedTimesTimeThenStopsDead) {
    Ground();
    GameObject* body = GameObject::Create("Avatar");
    body->GetTransform().SetPosition(Vector3(0, 0.5f, 0));
    body->AddComponent<SphereCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* driver = body->AddComponent<Driver>();
    Frames(1);
    driver->velocity = Vector3(3, 0, 4);  // 5 units per second
    Vector3 start = body->GetTransform().GetPosition();
    double t0 = Time::GetTime();
    Frames(60);
    double elapsed = Time::GetTime() - t0;
    Vector3 moved = body->GetTransform().GetPosition() - start;
    // The speed is sqrt(3*3 + 4*4) = 5, and multiplying it by the measured time keeps the check
    // independent of the frame length. The 0.11 margin is 0.022 s of travel, for fixed steps that
    // do not line up with frames.
    EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.z * moved.z), 5.0 * elapsed, 0.11);
    EXPECT_NEAR(body->GetTransform().GetPosition().y, 0.5f, 0.05f);

    driver->velocity = Vector3(0.0f);
    // The driver has to pass on the new zero velocity before the rest position is taken.
    Frames(2);
    Vector3 rest = body->GetTransform().GetPosition();
    Frames(30);
    EXPECT_LT(Distance(body->GetTransform().GetPosition(), rest), 1e-3f);
    EXPECT_LT(Length(rb->GetVelocity()), 1e-3f);
}

TEST_F(BodyTest, GravityDropsADynamicBodyOntoTheGroundAndKinematicOnesStay) {
    Ground();
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition(Vector3(0, 5, 0));
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    GameObject* held = GameObject::Create("Held");
    held->GetTransform().SetPosition(Vector3(3, 5, 0));
    held->AddComponent<SphereCollider>();
    // Apart from standing 3 units aside, the kinematic flag is the only difference from the
    // falling ball.
    held->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Frames(180);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(held->GetTransform().GetPosition().y, 5.0f);
}

TEST_F(BodyTest, ALiveRagdollsBodiesTrackItsBones) {
    Ground();
    GameObject* boss = GameObject::Create("BossPuppet");
    boss->AddComponent<RagdollPuppet>();
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition(Vector3(0, 3, 0));
    ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
    // With X and Z frozen the ball cannot roll off the head, so a later drop can only come from
    // the head moving away.
    ball->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionX |
                                                    RigidbodyConstraints::FreezePositionZ);
    Frames(60);
    EXPECT_GT(ball->GetTransform().GetPosition().y, 1.7f);  // resting on the head
    boss->GetTransform().SetPosition(Vector3(3, 0, 0));     // the head moves away under it
    Frames(60);
    // A ball of radius 0.1 lying on the ground has its centre near y = 0.1.
    EXPECT_LT(ball->GetTransform().GetPosition().y, 0.2f);
}

TEST_F(BodyTest, RagdollFollowsItsPoseUntilDeadThenFallsBelowStandingHeight) {
    Ground();
    GameObject* boss = GameObject::Create("BossPuppet");
    boss->AddComponent<RagdollPuppet>();
    Frames(30);
    Transform* head = boss->GetTransform().Find("Pelvis/Spine/Head");
    ASSERT_NE(head, nullptr);
    float standing = head->GetPosition().y;
    EXPECT_GT(standing, 1.5f);
    boss->GetComponent<RagdollPuppet>()->SetDead();
    Frames(180);
    EXPECT_LT(head->GetPosition().y, 0.7f);
    EXPECT_GT(head->GetPosition().y, 0.0f);  // lies on the ground, not through it

    // The limp body is carried when its root moves.
    float x = head->GetPosition().x;
    // Moves the root 30 * 0.2 = 6 units in small steps with a frame after each, and the 0.5 margin
    // lets the limp head shift against the root.
    for (int i = 0; i < 30; ++i) {
        boss->GetTransform().SetPosition(boss->GetTransform().GetPosition() + Vector3(0.2f, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(head->GetPosition().x - x, 6.0f, 0.5f);
}

}  // namespace
}  // namespace engine
