// The movement step: speed toward the target, the lateral step and its bound, the heading.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/runner/BasePlayer.h"
#include "game/runner/InputManager.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

// A bare mover: the base class's step driven by hand, one 1/60 s frame at a time.
class Mover : public BasePlayer {
    POLYPOD_COMPONENT(Mover)
public:
    void Set(float speed, float target, bool autoForward) {
        m_Speed = speed;
        m_TargetSpeed = target;
        m_AutoMoveForward = autoForward;
    }
    void SetLateral(float x, float target, bool hasInput) {
        m_XPos = x;
        m_TargetPosition = target;
        m_HasInput = hasInput;
    }
    void Update() override {
        if (Driving)
            Move();
    }
    bool Driving = false;
};

class MovementTest : public RunnerTest {
protected:
    Mover* MakeMover() {
        engine::GameObject* go = engine::GameObject::Create("Mover");
        go->GetTransform().SetPosition({0.0f, 0.65f, 0.0f});
        Mover* m = go->AddComponent<Mover>();
        m->Initialize();
        m->Driving = true;
        return m;
    }
};

TEST_F(MovementTest, DefaultSpeedFollowsTheSpeedUpgrade) {
    Mover* m = MakeMover();
    EXPECT_FLOAT_EQ(m->GetDefaultSpeed(), 5.0f);  // no data layer: no upgrade
    LoadData();
    // Lv 35 of the shipped speed table is worth +1, so the target speed doubles.
    DataContral::GetCurrentWorld().Speed.SetLV(35);
    EXPECT_FLOAT_EQ(DataContral::GetCurrentWorld().Speed.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(m->GetDefaultSpeed(), 10.0f);
}

TEST_F(MovementTest, SpeedRisesAndFallsAtItsRates) {
    struct Case {
        const char* what;
        float speed, target;
        bool autoForward, hasInput;
        int frames;
        float expected;
    } cases[] = {
        {"from rest to 5 in half a second", 0, 5, true, false, 30, 5},
        {"stays at the target", 0, 5, true, false, 60, 5},
        {"a quarter second gets half way", 0, 5, true, false, 15, 2.5f},
        {"above the target it falls at 20/s2", 8, 5, true, false, 6, 6},
        {"coasting from 5 it stops in 0.25 s", 5, 5, false, false, 15, 0},
        {"coasting halfway", 5, 5, false, false, 6, 3},
        {"a held finger drives without auto forward", 0, 5, false, true, 30, 5},
    };
    for (const Case& c : cases) {
        Mover* m = MakeMover();
        m->Set(c.speed, c.target, c.autoForward);
        m->SetLateral(0, 0, c.hasInput);
        m->m_MaxXPosition = 3;
        Frames(c.frames);
        EXPECT_NEAR(m->GetSpeed(), c.expected, 1e-4f) << c.what;
        engine::Destroy(&m->GetGameObject());
        Frames(1);
    }
}

TEST_F(MovementTest, LateralStepIsBoundByTheForwardDistance) {
    // d = 6 * (1/60) = 0.1 a frame: the step is at most 0.05 and covers at most 5 % of the gap.
    struct Case {
        float x, target;
        bool hasInput;
        float expectedX;
    } cases[] = {
        {0, 3, true, 0.05f},        // limited by h = 0.05
        {0, 0.5f, true, 0.025f},    // 5 % of a 0.5 gap
        {0, -3, true, -0.05f},      // either way
        {1, 3, false, 1.0f},        // no drag: frozen where it is
        {2.99f, 3, true, 2.9905f},  // 5 % of the last 0.01
    };
    for (const auto& c : cases) {
        Mover* m = MakeMover();
        m->Driving = false;
        m->Set(6, 6, true);
        m->SetLateral(c.x, c.target, c.hasInput);
        Frames(1);  // let Start and the first frame pass without a step
        m->Move();
        EXPECT_NEAR(m->GetXPos(), c.expectedX, 1e-5f) << c.x << " -> " << c.target;
        EXPECT_NEAR(m->GetTransform().GetPosition().x, c.expectedX, 1e-5f);
        EXPECT_NEAR(m->GetTransform().GetPosition().y, 0.65f, 1e-6f) << "height is never written";
        engine::Destroy(&m->GetGameObject());
        Frames(1);
    }
}

TEST_F(MovementTest, LateralTargetStaysInsideTheBound) {
    Mover* m = MakeMover();
    m->m_MaxXPosition = 3;
    m->SetDeltaPosition(0.85f);  // 3.4
    EXPECT_FLOAT_EQ(m->GetTargetPosition(), 3.0f);
    m->SetDeltaPosition(-2.0f);  // 3 - 8 = -5
    EXPECT_FLOAT_EQ(m->GetTargetPosition(), -3.0f);
    EXPECT_TRUE(m->GetHasInput());
    m->CancelMovement();
    EXPECT_FALSE(m->GetHasInput());

    // Without a bound the target is held on the centre line, said once rather than every frame.
    m->m_MaxXPosition = 0;
    engine::Log::ClearCaptured();
    for (int i = 0; i < 30; ++i)
        m->SetDeltaPosition(1.0f);
    EXPECT_FLOAT_EQ(m->GetTargetPosition(), 0.0f);
    EXPECT_TRUE(LogHas("Player cannot move because SetMaxXPosition has never been called"));
    EXPECT_EQ(LogErrors(), 1);
}

TEST_F(MovementTest, HeadingTurnsTowardTravelAndHoldsWhenStill) {
    Mover* m = MakeMover();
    m->Driving = false;
    m->m_MaxXPosition = 3;
    Frames(1);
    // A first step that does not move keeps the heading (straight ahead).
    m->Set(0, 0, false);
    m->Move();
    EXPECT_NEAR(m->GetTransform().GetForward().z, 1.0f, 1e-5f);
    // Moving right and forward turns the heading toward the motion by the frame's distance.
    m->Set(6, 6, true);
    m->SetLateral(0, 3, true);
    m->Move();
    const engine::Vector3 f = m->GetTransform().GetForward();
    EXPECT_GT(f.x, 0.0f);
    EXPECT_LT(f.x, 0.1f);
    // Standing still afterwards leaves it exactly where it was.
    m->Set(0, 0, false);
    m->CancelMovement();
    m->Move();
    const engine::Vector3 g = m->GetTransform().GetForward();
    EXPECT_NEAR(g.x, f.x, 1e-6f);
    EXPECT_NEAR(g.z, f.z, 1e-6f);
}

TEST_F(MovementTest, StopFreezesAndRecoveryResumes) {
    Mover* m = MakeMover();
    m->Set(5, 5, true);
    m->m_MaxXPosition = 3;
    m->SetDeltaPosition(0.5f);
    m->Stop();
    EXPECT_FLOAT_EQ(m->GetTargetPosition(), 0.0f);
    const float z = m->GetTransform().GetPosition().z;
    Frames(10);
    EXPECT_FLOAT_EQ(m->GetTransform().GetPosition().z, z);
    m->Recovery();
    Frames(10);
    EXPECT_GT(m->GetTransform().GetPosition().z, z);
    m->ResetSpeed();
    EXPECT_FLOAT_EQ(m->GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(m->GetTargetSpeed(), 5.0f);
}

TEST_F(MovementTest, DragAmountIsAFractionOfTheScreenWidth) {
    // The whole width with the default sensitivity is 1.5, which SetDeltaPosition makes 6 units.
    EXPECT_FLOAT_EQ(InputManager::GetDragAmount(1.5f, 540.0f, 540.0f), 1.5f);
    EXPECT_FLOAT_EQ(InputManager::GetDragAmount(1.5f, -135.0f, 540.0f), -0.375f);
    EXPECT_FLOAT_EQ(InputManager::GetDragAmount(1.5f, 0.0f, 1080.0f), 0.0f);
}

TEST_F(MovementTest, ASecondInputManagerRemovesItself) {
    engine::GameObject* a = engine::GameObject::Create("A");
    InputManager* first = a->AddComponent<InputManager>();
    engine::GameObject* b = engine::GameObject::Create("B");
    b->AddComponent<InputManager>();
    Frames(1);
    EXPECT_EQ(InputManager::Instance(), first);
    EXPECT_FALSE(first->IsReady);
    EXPECT_EQ(engine::GameObject::Find("B"), nullptr);
}

}  // namespace
}  // namespace game::testing
