// The whole game from a fresh boot, headless: a level won and collected, a level lost to the
// gates and retried, and a run that goes over a drop.
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/ui/Text.h"
#include "game/bot/AutoPlayer.h"
#include "game/data/DataContral.h"
#include "game/data/PlayerInfo.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/ui/FailPanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

class ScenarioTest : public ScenarioFixture {
protected:
    static int SavedLevel() {
        const nlohmann::json record = nlohmann::json::parse(Stored("PlayerInfo"));
        return record.at("Level").get<int>();
    }
    // Plays the script to its end, a frame per step; false when it fails or runs out of time.
    static bool Play(engine::ScriptPlayer& script, float seconds) {
        return Until([&] { return script.Advance() != engine::ScriptStatus::Running; }, seconds) &&
               script.GetStatus() == engine::ScriptStatus::Finished;
    }
};

// A won level collected at a desktop's rate and at a struggling phone's: the payout is credited
// once, before the next level loads (the coin shower outlasts the panel at slow frames), and saved.
class CollectScenarioTest : public ScenarioTest, public ::testing::WithParamInterface<float> {
protected:
    static float SavedMoney() {
        const nlohmann::json record = nlohmann::json::parse(Stored("PlayerInfo"));
        return record.at("WorldInfos").at(0).at("Money").get<float>();
    }
};

TEST_P(CollectScenarioTest, AWonLevelIsCollectedOnceSavedAndTheNextOneLoads) {
    FrameSeconds = GetParam();
    ASSERT_TRUE(BootToRunner());
    ASSERT_EQ(DataContral::playerData->Level, 0);
    AutoPlayer& bot = AddBot(true, false);

    // Start, the track, the finish line, the attack and the boss's flight: the win panel.
    ASSERT_TRUE(Until([] { return UIRoot::Inst->Get<WinPanel>() != nullptr; }, 60.0f));
    engine::Ref<WinPanel> win = UIRoot::Inst->Get<WinPanel>();
    EXPECT_TRUE(Avatar()->IsWin);
    EXPECT_FLOAT_EQ(win->Money, 40.0f) << "no block was touched on map 1: (1 + 0) * 40";
    const float before = Money();

    // The bot collects when the pointer shows a factor; the coins credit the payout once.
    ASSERT_TRUE(Until([&] { return win && win->IsFinish; }, 10.0f));
    const float payout = win->MultipleMoney;
    EXPECT_GE(payout, 2.0f * win->Money);
    engine::Destroy(&bot.GetGameObject());  // the next level waits at its start button
    const uint64_t firstLevel = GameContral::Inst->GetGameObject().GetInstanceID();
    ASSERT_TRUE(Until(
        [&] { return GameContral::Inst && GameContral::Inst->GetGameObject().GetInstanceID() != firstLevel; },
        10.0f));
    ASSERT_TRUE(WaitForLevelReady(5.0f));

    EXPECT_EQ(DataContral::playerData->Level, 1);
    EXPECT_EQ(SavedLevel(), 1);
    EXPECT_EQ(LogCount("VexaText:SendEvent:level:1"), 1);
    EXPECT_FLOAT_EQ(Money(), before + payout);
    EXPECT_FLOAT_EQ(SavedMoney(), before + payout);
    PlayFor(3.0f);
    EXPECT_FLOAT_EQ(Money(), before + payout) << "the payout was credited more than once";
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "S1");
    EXPECT_EQ(LogErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CollectScenarioTest, ::testing::Values(1.0f / 60, 1.0f / 15, 1.0f / 8),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::to_string(static_cast<int>(std::lround(1.0f / info.param))) + "fps";
                         });

TEST_F(ScenarioTest, CountDownToZeroOpensTheFailPanelAndRetryKeepsTheLevel) {
    ASSERT_TRUE(BootToRunner());
    // Map 1's first row: +5 on the right, -3 on the left. From count 0 the left gate fails the run.
    engine::ScriptPlayer script;
    ASSERT_TRUE(script.Load(R"(
wait 0.5
click UIRoot/Root/MainPanel/Buttom/Start
frames 2
drag 0.6 0.42 0.15 0.42 0.4
down 0.15 0.42
waitfor UIRoot/Root/FailPanel 20
up
)",
                            "lose-to-gates"));
    ASSERT_TRUE(Play(script, 30.0f)) << script.GetError();
    EXPECT_EQ(Avatar()->InitNum, 0);
    EXPECT_FALSE(Avatar()->GetGameObject().IsActiveSelf());
    FailPanel* fail = UIRoot::Inst->Get<FailPanel>();
    ASSERT_NE(fail, nullptr);
    EXPECT_FLOAT_EQ(fail->Money, 0.0f);
    ASSERT_TRUE(fail->Num);
    EXPECT_EQ(fail->Num->GetText(), "0");
    EXPECT_EQ(UIRoot::Inst->Get<WinPanel>(), nullptr);

    const uint64_t failedLevel = GameContral::Inst->GetGameObject().GetInstanceID();
    engine::ScriptPlayer retry;
    ASSERT_TRUE(retry.Load("click UIRoot/Root/FailPanel/Root/Get\n", "retry"));
    ASSERT_TRUE(Play(retry, 2.0f)) << retry.GetError();
    ASSERT_TRUE(Until(
        [&] {
            return GameContral::Inst && GameContral::Inst->GetGameObject().GetInstanceID() != failedLevel;
        },
        10.0f));
    ASSERT_TRUE(WaitForLevelReady(5.0f));
    EXPECT_EQ(DataContral::playerData->Level, 0);
    EXPECT_EQ(SavedLevel(), 0);
    EXPECT_EQ(UIRoot::Inst->Get<FailPanel>(), nullptr);
    EXPECT_EQ(LogCount("VexaText:SendEvent:level"), 0);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(ScenarioTest, RunningOverADropFailsHalfASecondAfterTheProbeSeesIt) {
    ASSERT_TRUE(BootToRunner());
    // Map 7 opens its centre line into a drop at Z 52 to 64; a run that never steers walks in.
    ASSERT_TRUE(EnterLevel(6, 5));
    AddBot(false, false);
    Player* avatar = Avatar();
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(Until([&] { return avatar->IsStop; }, 30.0f));
    const double seen = engine::Time::GetTime();
    const engine::Vector3 at = avatar->GetTransform().GetPosition();
    EXPECT_GT(at.z, 52.0f);
    EXPECT_LT(at.z, 64.0f);
    EXPECT_LT(std::abs(at.x), 1.3f);
    EXPECT_GT(avatar->InitNum, 0) << "the drop, not the count, ends this run";

    ASSERT_TRUE(Until([&] { return !avatar->GetGameObject().IsActiveSelf(); }, 2.0f));
    EXPECT_NEAR(engine::Time::GetTime() - seen, 0.5, 1.5 / 60.0);
    ASSERT_TRUE(Until([] { return UIRoot::Inst->Get<FailPanel>() != nullptr; }, 2.0f));
    EXPECT_NEAR(engine::Time::GetTime() - seen, 1.5, 1.5 / 60.0);
    EXPECT_EQ(LogErrors(), 0);
}

// The boot builds the first level ahead, over frames of its own. Whatever the frame lengths, the
// level lands before its main panel, which opens on the first frame half a second after the one
// that follows "start" (where the level landed when it was built in one go); the loading panel
// closes on the first frame a second after "start".
class BootTimingTest : public ScenarioTest, public ::testing::WithParamInterface<std::vector<float>> {};

TEST_P(BootTimingTest, TheLevelLandsBeforeItsMainPanelAndBothPanelsKeepTheirTime) {
    const std::vector<float>& frames = GetParam();
    struct Moment {
        double at = -1;
        double frame = 0;  // the length of the frame it was seen in
        void See(bool now) {
            if (at < 0 && now) {
                at = engine::Time::GetTime();
                frame = engine::Time::GetDeltaTime();
            }
        }
    } start, after, landed, mainPanel, closed;
    auto started = [] {
        for (const auto& line : engine::Log::GetCaptured()) {
            if (line.text == "start")
                return true;
        }
        return false;
    };
    engine::SceneManager::LoadScene("Boot");
    for (size_t i = 0; i < 600 && closed.at < 0; ++i) {
        engine::Engine::Step(frames[i % frames.size()]);
        after.See(start.at >= 0);
        start.See(started());
        landed.See(GameContral::Inst.Get() != nullptr);
        mainPanel.See(GameContral::Inst && GameContral::Inst->IsReady);
        closed.See(start.at >= 0 && UIRoot::Inst->Get<LoadPanel>() == nullptr);
    }
    ASSERT_GE(closed.at, 0);
    ASSERT_GE(mainPanel.at, 0);
    EXPECT_LT(landed.at, mainPanel.at);
    auto firstFrameAfter = [](const Moment& seen, double due) {
        return seen.at >= due - 1e-6 && seen.at - seen.frame < due - 1e-6;
    };
    EXPECT_TRUE(firstFrameAfter(mainPanel, after.at + GameContral::kMainPanelDelay))
        << "main panel at " << mainPanel.at << ", due " << after.at + GameContral::kMainPanelDelay;
    EXPECT_TRUE(firstFrameAfter(closed, start.at + 1.0))
        << "loading panel closed at " << closed.at << ", due " << start.at + 1.0;
    EXPECT_EQ(LogErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, BootTimingTest,
                         ::testing::Values(std::vector<float>{1.0f / 60}, std::vector<float>{0.05f},
                                           std::vector<float>{0.1f},
                                           std::vector<float>{1.0f / 60, 0.25f, 1.0f / 30, 1.0f / 60}));

}  // namespace
}  // namespace game::testing
