// The bot takes the free-roam offer and plays the visit through the on-screen stick: it catches
// people, pays the nearest zone it can open, counts the visit and the zones for the run report,
// and goes on to the next runner level from the win panel.
#include "engine/app/RunReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Storage.h"
#include "game/bot/AutoPlayer.h"
#include "game/data/DataContral.h"
#include "game/data/PlayerInfo.h"
#include "game/data/WorldInfo.h"
#include "game/freeroam/FreePlayer.h"
#include "game/ui/NewLevelPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

using ArenaBotTest = ScenarioFixture;

TEST_F(ArenaBotTest, TakesTheOfferCatchesOpensTheNearestZoneAndGoesOn) {
    ASSERT_TRUE(BootToRunner());
    DataContral::playerData->Level = 5;
    DataContral::GetCurrentWorldData().Money = 100.0f;  // UnlockA (60) yes, UnlockB (150) no
    AddBot(true, false);
    ASSERT_NE(UIRoot::Inst->Add<NewLevelPanel>(), nullptr);
    ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveSceneName() == "Play"; }, 5.0f))
        << "the offer was not taken";
    ASSERT_TRUE(Until(
        [] { return FreePlayer::Inst && FreePlayer::Inst->GetGameObject().IsActiveInHierarchy(); }, 3.0f));
    const FreePlayer& monster = *FreePlayer::Inst;
    ASSERT_TRUE(Until([] { return engine::Storage::Load("UnlockA", "0") == "-1"; }, 30.0f))
        << "the nearest zone it could pay was not opened";
    EXPECT_EQ(engine::Storage::Load("UnlockB", "0"), "0") << "a zone it cannot open is left alone";
    EXPECT_NEAR(Money(), 100.0f - 60.0f + static_cast<float>(monster.DiamondsPicked), 1e-3f);
    ASSERT_TRUE(Until([] { return UIRoot::Inst->Get<WinPanel>() != nullptr; }, 50.0f));
    EXPECT_GT(monster.PeopleCaught, 0);
    EXPECT_EQ(engine::RunReport::GetCounter("arena_visits"), 1.0);
    // Catches charge the power zone too, and the bot opens that one as soon as it can.
    int opened = 0;
    for (const char* zone : {"UnlockA", "UnlockB", "UnlockC", "UnlockD"})
        opened += engine::Storage::Load(zone, "0") == "-1" ? 1 : 0;
    EXPECT_EQ(engine::RunReport::GetCounter("zones_opened"), static_cast<double>(opened));
    EXPECT_EQ(monster.ZonesOpened, opened);
    ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveSceneName() == "S2"; }, 15.0f))
        << "the payout was not collected";
    EXPECT_EQ(engine::RunReport::GetCounter("levels_won"), 0.0) << "the visit is not a runner level";
    EXPECT_EQ(LogErrors(), 0);
}

}  // namespace
}  // namespace game::testing
