// The runner's frames counted by the null device: a headless run of a level, from the start
// button through the win panel, holds every frame to a draw-call budget: the first level, and in
// each world look the level that came nearest to it.
#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/bot/AutoPlayer.h"
#include "game/runner/Player.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

// Measured at 540 x 960: 20 at level 1's busiest frame (the finale: shadow map, main camera,
// gate labels and particles, HUD; the win panel with its preview stays below) and 22 at the
// worlds' worst (below), with some margin. A renderer or content change that breaks a batch
// apart shows up here first.
constexpr int kRunnerDrawCallBudget = 25;

class RenderBudgetTest : public ScenarioFixture {
protected:
    void TearDown() override {
        engine::Renderer::Shutdown();
        ScenarioFixture::TearDown();
    }

    struct Run {
        int worst = 0, frames = 0;
        long long triangles = 0;
    };
    // The bot plays the level waiting for its start button through to the win panel, and on
    // until it collects; every frame is drawn and counted.
    static Run PlayThrough() {
        EXPECT_TRUE(engine::Renderer::InitializeNull());
        Run run;
        auto count = [&] {
            engine::Renderer::RenderFrame(540, 960);
            const engine::RenderStats& stats = engine::Renderer::GetStats();
            run.worst = std::max(run.worst, stats.drawCalls);
            run.triangles = std::max<long long>(run.triangles, stats.triangles);
            ++run.frames;
        };
        EXPECT_TRUE(Until(
            [&] {
                count();
                return UIRoot::Inst->Get<WinPanel>() != nullptr;
            },
            80.0f))
            << "the bot won";
        Until(
            [&] {
                count();
                return UIRoot::Inst->Get<WinPanel>() == nullptr;
            },
            6.0f);
        return run;
    }
};

TEST_F(RenderBudgetTest, TheFirstLevelStaysWithinItsDrawCallBudget) {
    ASSERT_TRUE(BootToRunner());
    AddBot(true, false);
    const Run run = PlayThrough();
    EXPECT_GT(run.frames, 600) << "the level was played through";
    EXPECT_GT(run.triangles, 10000) << "the monster and the track were counted";
    EXPECT_LE(run.worst, kRunnerDrawCallBudget);
}

// Per world look, the map with the most draw calls at its busiest frame in a sweep of all 30
// (each played by the bot from the count upgrade it owns there): its props, landmarks, pits and
// ground, the gates and the finale.
struct WorldLevel {
    const char* scene;
    int map;
    int countUpgrade;
};
constexpr WorldLevel kWorstOfEachWorld[] = {
    {"S1", 28, 20}, {"S2", 9, 10}, {"S3", 11, 10}, {"S4", 19, 15}, {"S5", 24, 19},
};

void PrintTo(const WorldLevel& level, std::ostream* os) {
    *os << level.scene << " map " << level.map;
}

class WorldRenderBudgetTest : public RenderBudgetTest, public ::testing::WithParamInterface<WorldLevel> {};

TEST_P(WorldRenderBudgetTest, TheBusiestLevelOfTheWorldStaysWithinTheBudget) {
    const WorldLevel& level = GetParam();
    ASSERT_TRUE(BootToRunner());
    ASSERT_TRUE(EnterLevel(level.map - 1, level.countUpgrade));
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), level.scene);
    AddBot(true, false).Arena = false;
    const Run run = PlayThrough();
    EXPECT_GT(run.frames, 600) << "the level was played through";
    EXPECT_LE(run.worst, kRunnerDrawCallBudget);
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldRenderBudgetTest, ::testing::ValuesIn(kWorstOfEachWorld),
                         [](const ::testing::TestParamInfo<WorldLevel>& info) {
                             return std::string(info.param.scene) + "_L" + std::to_string(info.param.map);
                         });

}  // namespace
}  // namespace game::testing
