// The runner scene played headless: the level loads, the start starts the run, dragging steers the
// monster, and it walks on stepping tentacles drawn from a pool.
#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/InputFeed.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/runner/RunnerPool.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

using engine::InputFeed;
using engine::Vector2;

class RunnerScenarioTest : public RunnerTest {};

// Tentacle objects of the scene, live or retracting (pooled ones are inactive and not counted).
int LiveTentacleObjects() {
    return static_cast<int>(engine::FindObjectsOfType<BaseTentacle>().size());
}

TEST_F(RunnerScenarioTest, DragSteersTheMonsterThatWalksOnPooledTentacles) {
    LoadData();
    engine::Screen::SetSize(540, 960);
    engine::SceneManager::LoadScene("S1");
    Frames(1);
    ASSERT_TRUE(GameContral::Inst) << "S1 did not load";
    ASSERT_TRUE(FramesUntil([] { return GameContral::Inst->IsReady; }, 2.0f));
    Player* player = GameContral::Inst->player;
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(GameContral::Inst->Map) << "Map/L1 was not instantiated";
    EXPECT_EQ(player->GetTentacleCount(), 2);

    // Nothing moves before the run starts: the avatar only walks while a finger is held.
    const float startZ = player->GetTransform().GetPosition().z;
    Frames(30);
    EXPECT_FLOAT_EQ(player->GetTransform().GetPosition().z, startZ);

    // What the start button does; the count grows with the debug key (a development build's) so
    // there are legs to watch.
    engine::Application::SetDebugBuild(true);
    InputManager::Instance()->IsReady = true;
    GameContral::Inst->StartPlay();
    const Vector2 centre(270, 300);
    InputFeed::PointerDown(centre);
    Frames(2);
    InputFeed::KeyDown(engine::Key::S);
    Frames(1);
    InputFeed::KeyUp(engine::Key::S);
    Frames(1);
    InputFeed::KeyDown(engine::Key::S);
    Frames(1);
    InputFeed::KeyUp(engine::Key::S);
    Frames(1);
    EXPECT_EQ(player->InitNum, 6);
    EXPECT_EQ(player->GetTentacleCount(), 8);

    // Drag left across half the screen over a second, hold, then right.
    const float bound = player->m_MaxXPosition;
    EXPECT_GT(bound, 0.0f) << "the MoveRange marker did not set the lateral bound";
    float minX = 0, maxX = 0;
    int maxObjects = 0;
    auto drag = [&](float fromX, float toX, int frames) {
        for (int i = 1; i <= frames; ++i) {
            InputFeed::PointerMove(Vector2(fromX + (toX - fromX) * i / frames, 300));
            Frames(1);
            const float x = player->GetTransform().GetPosition().x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            maxObjects = std::max(maxObjects, LiveTentacleObjects());
        }
    };
    drag(270, 0, 60);
    drag(0, 0, 120);
    const float leftX = player->GetTransform().GetPosition().x;
    drag(0, 540, 60);
    drag(540, 540, 150);
    const float rightX = player->GetTransform().GetPosition().x;
    InputFeed::PointerUp(Vector2(540, 300));
    Frames(2);

    EXPECT_LT(leftX, -1.0f);
    EXPECT_GT(rightX, 1.0f);
    EXPECT_GE(minX, -bound - 1e-4f);
    EXPECT_LE(maxX, bound + 1e-4f);
    EXPECT_GT(player->GetTransform().GetPosition().z, startZ + 10.0f) << "the monster did not walk";

    // The legs stepped: every tentacle planted near the start has let go and been replaced by one
    // planted along the way (pooled objects come back, so identities repeat).
    const float nowZ = player->GetTransform().GetPosition().z;
    for (auto& t : player->Tentacles) {
        ASSERT_TRUE(t);
        EXPECT_GT(t->CurrentPoint.z, nowZ - 4.0f) << "a tentacle never stepped";
        EXPECT_TRUE(t->IsConnect);
    }
    EXPECT_GT(RunnerPool::GetFreeCount("Tentacl_UV") + RunnerPool::GetCreatedCount("Tentacl_UV"),
              player->GetTentacleCount());
    EXPECT_EQ(player->GetTentacleCount(), std::min(player->InitNum, 50) + 2);
    // Objects come from the pool: at most the live ones plus those still retracting.
    EXPECT_LE(maxObjects, 2 * player->GetTentacleCount());
    EXPECT_LE(RunnerPool::GetCreatedCount("Tentacl_UV"), 2 * (std::min(player->InitNum, 50) + 2));
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(RunnerScenarioTest, DragsMoveTheTargetByTheirHorizontalMotionOnly) {
    LoadData();
    engine::Screen::SetSize(540, 960);
    engine::SceneManager::LoadScene("S1");
    Frames(1);
    ASSERT_TRUE(GameContral::Inst);
    ASSERT_TRUE(FramesUntil([] { return GameContral::Inst->IsReady; }, 2.0f));
    Player* player = GameContral::Inst->player;

    // Before start the input manager ignores the pointer.
    InputManager::Instance()->IsReady = false;
    InputFeed::PointerDown(Vector2(270, 300));
    Frames(1);
    InputFeed::PointerMove(Vector2(400, 300));
    Frames(1);
    EXPECT_FLOAT_EQ(player->GetTargetPosition(), 0.0f);
    EXPECT_FALSE(player->GetHasInput());
    InputFeed::PointerUp(Vector2(400, 300));
    Frames(2);
    // What the start button does.
    InputManager::Instance()->IsReady = true;
    GameContral::Inst->StartPlay();
    ASSERT_GT(player->m_MaxXPosition, 2.0f) << "the MoveRange marker sets the bound";

    // A new press somewhere else: its first frame moves nothing, vertical motion moves nothing.
    InputFeed::PointerDown(Vector2(100, 300));
    Frames(1);
    EXPECT_FLOAT_EQ(player->GetTargetPosition(), 0.0f);
    EXPECT_TRUE(player->GetHasInput());
    InputFeed::PointerMove(Vector2(100, 700));
    Frames(1);
    EXPECT_FLOAT_EQ(player->GetTargetPosition(), 0.0f);
    // A quarter of the screen to the right: 0.25 * 1.5 * 4 = 1.5 units.
    InputFeed::PointerMove(Vector2(235, 700));
    Frames(1);
    EXPECT_NEAR(player->GetTargetPosition(), 1.5f, 1e-4f);
    // Lifting the finger ends the drag; the avatar coasts to a stop where it is.
    InputFeed::PointerUp(Vector2(235, 700));
    Frames(2);
    EXPECT_FALSE(player->GetHasInput());
    const float x = player->GetTransform().GetPosition().x;
    Frames(30);
    EXPECT_FLOAT_EQ(player->GetTransform().GetPosition().x, x);
    EXPECT_FLOAT_EQ(player->GetSpeed(), 0.0f);
}

}  // namespace
}  // namespace game::testing
