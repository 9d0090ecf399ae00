// People of the crowd: where they spawn, how they flee from the monster and walk on afterwards.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/freeroam/DebugShowPoint.h"
#include "game/runner/AttackTentacle.h"
#include "tests/game/freeroam/FreeRoamTest.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Runs people of the crowd in the arena and checks their spawn area, their flight, their offer to
// the monster and their animation. Each arena test loads the arena, clones a person through Spawn
// and calls OnTriggerEnter by hand with the monster's collider, so the moment of contact does not
// depend on where the person walks. Setting IsAttack on the monster beforehand keeps it from
// taking the person, which leaves the whole flight to be watched.
class CrowdTest : public FreeRoamTest {
protected:
    void SetUp() override {
        FreeRoamTest::SetUp();
        LoadData();
    }
    // Needs a loaded arena, because the template person comes from AIMap::Inst. The position is
    // set before SetActive(true), so the clone wakes at its final place.
    AI* Spawn(const Vector3& at) {
        engine::GameObject* go = engine::Instantiate(AIMap::Inst->BaseAI->GetGameObject());
        go->GetTransform().SetPosition(at);
        go->SetActive(true);
        return go->GetComponent<AI>();
    }
    // Leaves out y, so a height difference between a person and its destination does not count as
    // distance.
    static float Horizontal(const Vector3& a, const Vector3& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
    }
};

TEST_F(CrowdTest, SpawnPointsStayInsideTheirSquare) {
    engine::GameObject* go = engine::GameObject::Create("Area");
    go->GetTransform().SetPosition({3.0f, 0.5f, -2.0f});
    auto* area = go->AddComponent<DebugShowPoint>();
    // W is a half-width: with W = 3 around x = 3 the points may span x from 0 to 6.
    for (float w : {0.3f, 3.0f}) {
        area->W = w;
        float maxX = 0.0f, maxZ = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            const Vector3 p = area->GetRandomPos();
            EXPECT_EQ(p.y, 0.5f);
            maxX = std::max(maxX, std::abs(p.x - 3.0f));
            maxZ = std::max(maxZ, std::abs(p.z + 2.0f));
        }
        EXPECT_LE(maxX, w + 1e-5f);
        EXPECT_LE(maxZ, w + 1e-5f);
        // If the draw is even, 2000 points all missing the outer tenth is practically impossible,
        // so a failure means a range that is too small.
        EXPECT_GT(maxX, w * 0.9f) << "the whole square is used";
        EXPECT_GT(maxZ, w * 0.9f);
    }
}

TEST_F(CrowdTest, TouchedPeopleFleeBackFasterWithoutRestartingAndThenWalkOn) {
    FreePlayer* monster = LoadArena(false);
    ASSERT_NE(monster, nullptr);
    monster->IsAttack = true;  // busy: the person's offer is ignored, so it is not caught
    AI* person = Spawn({5.0f, 0.0f, 5.0f});
    Frames(1);
    const Vector3 home = person->OldPos;
    EXPECT_LT(Horizontal(home, {5.0f, 0.0f, 5.0f}), 0.2f);
    EXPECT_NEAR(person->GetSpeed(), AI::kWalkSpeed, 1e-5f);
    Frames(30);
    // The person must be clearly away from home first, or a destination near home would prove
    // nothing.
    ASSERT_GT(Horizontal(person->GetTransform().GetPosition(), home), 0.7f) << "walked off";

    engine::Collider& touch = *monster->GetComponent<engine::Collider>();
    person->OnTriggerEnter(touch);
    EXPECT_LT(Horizontal(person->m_Agent->GetDestination(), home), 0.3f) << "runs back to where it came from";
    Frames(20);
    const float faster = person->GetSpeed();
    EXPECT_GT(faster, AI::kWalkSpeed);
    EXPECT_NEAR(person->animator->GetFloat("Speed"), faster, 1e-5f);

    // Touched again while fleeing faster than walking: the speed-up goes on, it does not restart.
    person->OnTriggerEnter(touch);
    Frames(1);
    // Starting over from walking speed would put the value below the one sampled before the second
    // touch.
    EXPECT_GT(person->GetSpeed(), faster);

    // Home again: it slows to 0 and at once walks on at 2.5 to a new point.
    ASSERT_TRUE(
        FramesUntil([&] { return Horizontal(person->m_Agent->GetDestination(), home) > 0.6f; }, 3.0f));
    EXPECT_NEAR(person->GetSpeed(), AI::kWalkSpeed, 1e-5f);
    EXPECT_LT(Horizontal(person->OldPos, home), 0.3f);
    Frames(60);
    EXPECT_NEAR(person->GetSpeed(), AI::kWalkSpeed, 1e-5f) << "the old speed-up is gone";
}

TEST_F(CrowdTest, ATouchedPersonOffersItselfToTheMonster) {
    FreePlayer* monster = LoadArena(false);
    ASSERT_NE(monster, nullptr);
    AI* person = Spawn({6.0f, 0.0f, 0.0f});
    Frames(1);
    person->OnTriggerEnter(*monster->GetComponent<engine::Collider>());
    EXPECT_TRUE(monster->IsAttack);
    EXPECT_EQ(monster->Attack->CurrentTargetAI.Get(), person);
}

TEST_F(CrowdTest, PeopleWalkRunWhenFleeingFastAndAreSquashedWhenGrabbed) {
    FreePlayer* monster = LoadArena(false);
    ASSERT_NE(monster, nullptr);
    monster->IsAttack = true;  // busy: nobody is caught by chance
    AI* person = Spawn({6.0f, 0.0f, 6.0f});
    Frames(10);
    EXPECT_EQ(person->animator->GetCurrentStateName(), "Walk");
    person->OnTriggerEnter(*monster->GetComponent<engine::Collider>());
    ASSERT_TRUE(FramesUntil([&] { return person->GetSpeed() > 3.5f; }, 2.0f));
    Frames(10);
    EXPECT_EQ(person->animator->GetCurrentStateName(), "Run") << "fleeing at " << person->GetSpeed();

    person->Dead();
    // No frame runs after Dead(), so the squash has to be applied inside the call itself.
    EXPECT_LT(person->Model->GetLocalScale().y, 0.8f) << "flattened at the grab";
    EXPECT_GT(person->Model->GetLocalScale().x, 1.2f);
    Frames(25);
    EXPECT_NEAR(person->Model->GetLocalScale().y, 1.0f, 1e-4f) << "and sprung back";
    EXPECT_EQ(person->animator->GetCurrentStateName(), "Dead");
}

}  // namespace
}  // namespace game::testing
