// The whole free-roam visit in the shipped game: from the new-level popup of a booted runner level
// into the arena, the crowd and the countdown, the win panel's payout and back to the runner.
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/foundation/Localization.h"
#include "game/runner/GameContral.h"
#include "game/ui/MainPanel.h"
#include "game/ui/NewLevelPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/freeroam/FreeRoamTest.h"

namespace game::testing {
namespace {

class PlaySceneTest : public FreeRoamTest {};

TEST_F(PlaySceneTest, LoadsOnItsOwnWithoutErrors) {
    LoadData();
    engine::SceneManager::LoadScene("Play");
    Frames(120);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
    ASSERT_TRUE(FreePlayer::Inst);
    ASSERT_TRUE(AIMap::Inst);
    const size_t people = engine::FindObjectsOfType<AI>().size();
    EXPECT_GE(people, 40u - 3u) << "40 to 59 at the start (a few may be caught already)";
    EXPECT_LE(people, 59u);
    for (const auto& line : engine::Log::GetCaptured())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(PlaySceneTest, TheCrowdWandersAndGrowsByOneEveryFiveSeconds) {
    LoadData();
    engine::SceneManager::LoadScene("Play");
    Frames(1);
    ASSERT_TRUE(FreePlayer::Inst);
    // The monster is parked in a corner, away from every spawn area, so nobody is caught.
    FreePlayer::Inst->GetTransform().SetPosition({27.0f, 0.65f, 27.0f});
    Frames(1);
    std::vector<engine::Ref<AI>> people;
    std::vector<engine::Vector3> start;
    for (AI* person : engine::FindObjectsOfType<AI>()) {
        people.emplace_back(person);
        start.push_back(person->GetTransform().GetPosition());
    }
    const size_t n = people.size();
    ASSERT_GE(n, 40u);
    ASSERT_LE(n, 59u);
    Frames(120);
    float walked = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(people[i]);
        const engine::Vector3 d = people[i]->GetTransform().GetPosition() - start[i];
        walked += std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_NEAR(people[i]->GetTransform().GetPosition().y, 0.0f, 0.2f) << "on the floor";
    }
    EXPECT_GT(walked / static_cast<float>(n), 2.0f) << "two seconds at 2.5 units/s, less the pauses";
    Frames(3 * 60 + 10);  // past 5 s since the start
    EXPECT_EQ(engine::FindObjectsOfType<AI>().size(), n + 1);
    Frames(5 * 60);
    EXPECT_EQ(engine::FindObjectsOfType<AI>().size(), n + 2);
    EXPECT_EQ(FreePlayer::Inst->InitNum, DataContral::GetCurrentWorld().Num.GetLV()) << "nobody was caught";
}

TEST_F(PlaySceneTest, AcceptedPopupLeadsThroughTheVisitToTheWinPanelAndBackToTheRunner) {
    engine::SceneManager::LoadScene("Boot");
    ASSERT_TRUE(FramesUntil(
        [] {
            return GameContral::Inst && GameContral::Inst->IsReady && UIRoot::Inst &&
                   UIRoot::Inst->Get<MainPanel>() != nullptr;
        },
        10.0f));
    DataContral::playerData->Level = 5;
    DataContral::GetCurrentWorld().Income.SetLV(0);
    NewLevelPanel* popup = UIRoot::Inst->Add<NewLevelPanel>();
    ASSERT_NE(popup, nullptr);
    popup->GetBtnCB();
    ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveSceneName() == "Play"; }, 3.0f));
    ASSERT_TRUE(FramesUntil([] { return FreePlayer::Inst && AIMap::Inst; }, 1.0f));
    MainPanel* main = UIRoot::Inst->Get<MainPanel>();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->Level->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(main->GetTransform().Find("LevelBack")->GetGameObject().IsActiveSelf())
        << "the level title's backing stays on screen without its title";
    Frames(2);
    EXPECT_TRUE(main->TimeTra->GetGameObject().IsActiveSelf());
    EXPECT_EQ(main->TimeValue->GetText(), "50");
    Frames(61);
    EXPECT_EQ(main->TimeValue->GetText(), Localization::Format("freeroam.seconds", {"49"}));
    const float reward = AIMap::GetReward();
    EXPECT_NEAR(reward, (DataContral::GetCurrentWorld().Income.GetValue() + 1.0f) * 20.0f, 1e-4f);

    ASSERT_TRUE(FramesUntil([] { return UIRoot::Inst->Get<WinPanel>() != nullptr; }, 50.0f));
    EXPECT_EQ(main->TimeValue->GetText(), Localization::Format("freeroam.seconds", {"0"}));
    WinPanel* win = UIRoot::Inst->Get<WinPanel>();
    EXPECT_NEAR(win->Money, static_cast<float>(static_cast<int>(reward)), 1e-4f);
    EXPECT_FALSE(win->AddSkinProgress);
    EXPECT_FALSE(FreePlayer::Inst->GetGameObject().IsActiveSelf()) << "the visit is over";

    win->GetCB();
    ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveSceneName() == "S2"; }, 10.0f));
    EXPECT_EQ(DataContral::playerData->Level, 6);
    for (const auto& line : engine::Log::GetCaptured())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace game::testing
