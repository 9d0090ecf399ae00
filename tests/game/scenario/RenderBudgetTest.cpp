// The runner's frames counted by the null device: a headless run of the first level, from the
// start button to the win panel, holds every frame to a draw-call budget.
#include <algorithm>

#include "engine/render/Renderer.h"
#include "game/bot/AutoPlayer.h"
#include "game/runner/Player.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

// Measured at 540 x 960 on level 1: 63 at the busiest frame (shadow map, main camera, HUD, the
// finale), with a tenth more as margin. A renderer or content change that breaks a batch apart
// shows up here first.
constexpr int kRunnerDrawCallBudget = 70;

class RenderBudgetTest : public ScenarioFixture {
protected:
    void TearDown() override {
        engine::Renderer::Shutdown();
        ScenarioFixture::TearDown();
    }
};

TEST_F(RenderBudgetTest, TheFirstLevelStaysWithinItsDrawCallBudget) {
    ASSERT_TRUE(BootToRunner());
    ASSERT_TRUE(engine::Renderer::InitializeNull());
    AddBot(true, false);
    int worst = 0, frames = 0;
    long long triangles = 0;
    ASSERT_TRUE(Until(
        [&] {
            engine::Renderer::RenderFrame(540, 960);
            const engine::RenderStats& stats = engine::Renderer::GetStats();
            worst = std::max(worst, stats.drawCalls);
            triangles = std::max<long long>(triangles, stats.triangles);
            ++frames;
            return UIRoot::Inst->Get<WinPanel>() != nullptr;
        },
        60.0f));
    EXPECT_GT(frames, 600) << "the level was played through";
    EXPECT_GT(triangles, 10000) << "the monster and the track were counted";
    EXPECT_LE(worst, kRunnerDrawCallBudget);
}

}  // namespace
}  // namespace game::testing
