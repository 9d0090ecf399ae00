// The runner's frames counted by the null device: a headless run of the first level, from the
// start button through the win panel, holds every frame to a draw-call budget.
#include <algorithm>

#include "engine/render/Renderer.h"
#include "game/bot/AutoPlayer.h"
#include "game/runner/Player.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

// Measured at 540 x 960 on level 1: 23 at the busiest frame (the finale: shadow map, main camera,
// gate labels and particles, HUD; the win panel with its preview stays below), with two as margin.
// A renderer or content change that breaks a batch apart shows up here first.
constexpr int kRunnerDrawCallBudget = 25;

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
    auto count = [&] {
        engine::Renderer::RenderFrame(540, 960);
        const engine::RenderStats& stats = engine::Renderer::GetStats();
        worst = std::max(worst, stats.drawCalls);
        triangles = std::max<long long>(triangles, stats.triangles);
        ++frames;
    };
    ASSERT_TRUE(Until(
        [&] {
            count();
            return UIRoot::Inst->Get<WinPanel>() != nullptr;
        },
        60.0f));
    // The win panel with its skin preview, until the bot collects.
    Until(
        [&] {
            count();
            return UIRoot::Inst->Get<WinPanel>() == nullptr;
        },
        6.0f);
    EXPECT_GT(frames, 600) << "the level was played through";
    EXPECT_GT(triangles, 10000) << "the monster and the track were counted";
    EXPECT_LE(worst, kRunnerDrawCallBudget);
}

}  // namespace
}  // namespace game::testing
