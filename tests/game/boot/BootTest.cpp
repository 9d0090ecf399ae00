// The boot from process start to the level scene, the transition scene, and the saves on focus
// changes and quit, run on the real boot scene with stand-in level scenes.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "game/boot/GameSupport.h"
#include "game/boot/OfflineControl.h"
#include "game/boot/S0.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"
#include "game/platform/SDKManager.h"
#include "game/runner/RunnerPool.h"
#include "game/ui/DebugPanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/VFX.h"
#include "tests/game/boot/BootFixture.h"

namespace game::testing {
namespace {

// Compares the whole line, unlike LogIndex. A search for "start" would otherwise also match longer
// messages that contain the word.
int LogLine(const std::string& exact) {
    const auto& lines = engine::Log::GetCaptured();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text == exact)
            return static_cast<int>(i);
    }
    return -1;
}

// Null means either that there is no UI root yet or that the panel is not open.
LoadPanel* OpenLoadPanel() {
    return UIRoot::Inst ? UIRoot::Inst->Get<LoadPanel>() : nullptr;
}

// Parses without exceptions, so damaged text gives "none", as do an absent record and a missing
// Level. The number comes back as JSON text: level 3 is "3".
std::string StoredLevel(const std::optional<std::string>& playerInfo) {
    if (!playerInfo)
        return "none";
    const auto json = nlohmann::json::parse(*playerInfo, nullptr, false);
    return json.is_object() && json.contains("Level") ? json["Level"].dump() : "none";
}

using BootTest = BootFixture;

TEST_F(BootTest, FirstStartWaitsForTheSdkThenLoadsSceneOneUnderTheLoadingPanel) {
    MakeContent(Tables::Shipped);
    StartBoot();
    engine::Engine::Step(1.0f / 60);
    ASSERT_NE(OpenLoadPanel(), nullptr) << "the loading panel opens on the boot's first frame";
    EXPECT_EQ(engine::Application::GetTargetFrameRate(), S0::kFrameRate);

    ASSERT_TRUE(RunUntilScene("S1", 3.0f));
    EXPECT_NE(engine::GameObject::Find("InS1"), nullptr);
    // The ready line must be found before the two are compared. If it were missing, its -1 would
    // let any "start" line pass as later.
    const int ready = LogLine("VexaText:OnQuillmarkReadyEvent");
    const int start = LogLine("start");
    ASSERT_GE(ready, 0);
    EXPECT_GT(start, ready);

    // The services outlive the boot scene; the boot step does not.
    EXPECT_TRUE(UIRoot::Inst);
    // These are looked up after S1 has replaced the boot scene, so a live Inst shows that the
    // object survived the change.
    EXPECT_TRUE(GameSupport::Inst);
    EXPECT_TRUE(SDKManager::Inst);
    EXPECT_TRUE(OfflineControl::Inst);
    EXPECT_EQ(engine::FindObjectOfType<S0>(), nullptr);

    // The first-start records are on disk.
    EXPECT_EQ(StoredLevel(Stored("PlayerInfo")), "0");
    EXPECT_TRUE(Stored("GameData").has_value());

    // The loading panel closes itself a second after the scene change was asked for.
    ASSERT_NE(OpenLoadPanel(), nullptr);
    // At 60 frames a second, 50 frames are about 0.83 s and the panel is still open. Another 15
    // make about 1.08 s, past the one second it stays.
    Frames(50);
    EXPECT_NE(OpenLoadPanel(), nullptr);
    Frames(15);
    EXPECT_EQ(OpenLoadPanel(), nullptr);
}

TEST_F(BootTest, ASdkReadyBeforeTheDataLoadsTheSceneInTheSameFrame) {
    MakeContent(Tables::Shipped);
    StartBoot();
    int loadedFrame = -1, startFrame = -1;
    // Steps one frame at a time for at most two seconds, noting the first frame in which the data
    // is present and the first in which "start" has been logged.
    for (int frame = 0; frame < 120 && startFrame < 0; ++frame) {
        engine::Engine::Step(1.0f / 60);
        if (loadedFrame < 0 && DataContral::Player)
            loadedFrame = frame;
        if (LogLine("start") >= 0)
            startFrame = frame;
    }
    // Without this, two values of -1 would compare equal below and a boot that never loaded would
    // pass.
    ASSERT_GE(loadedFrame, 0);
    EXPECT_TRUE(SDKManager::Inst && SDKManager::Inst->IsReadey);
    // Equal frames mean that the boot goes on as soon as the data is there, with no extra frame of
    // waiting for an SDK that is already ready.
    EXPECT_EQ(startFrame, loadedFrame);
}

class BootSceneRuleTest : public BootFixture,
                          public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// The record is written straight to storage before StartBoot, so the boot finds it as an existing
// save. InitDefault fills the other fields, which leaves Level as the only difference from a fresh
// record.
TEST_P(BootSceneRuleTest, TheSavedLevelPicksTheLevelScene) {
    const auto [level, scene] = GetParam();
    MakeContent(Tables::Shipped);
    PlayerInfo saved;
    saved.InitDefault();
    saved.Level = level;
    engine::Storage::Save(PlayerInfo::TypeName, saved.ToJson().dump());
    StartBoot();
    ASSERT_TRUE(RunUntilScene(scene, 3.0f))
        << "level " << level << " is in " << engine::SceneManager::GetActiveSceneName();
}

// The values sit on the edges of a pattern of five levels to a scene and five scenes in a loop,
// level / 5 % 5 + 1. Level 24 gives 4 + 1 = S5, level 25 wraps to S1, and level 49 gives 9 % 5 + 1
// = S5.
INSTANTIATE_TEST_SUITE_P(Levels, BootSceneRuleTest,
                         ::testing::Values(std::pair{4, "S1"}, std::pair{5, "S2"}, std::pair{14, "S3"},
                                           std::pair{24, "S5"}, std::pair{25, "S1"}, std::pair{49, "S5"}));

class BootBadTablesTest : public BootFixture, public ::testing::WithParamInterface<BootFixture::Tables> {};

TEST_P(BootBadTablesTest, StaysOnTheLoadingPanelWithTheErrorLoggedAndWritesNoSave) {
    MakeContent(GetParam());
    StartBoot();
    // 180 frames are three seconds, the same time the boots with good tables are given to reach
    // their level scene.
    Frames(180);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Boot");
    EXPECT_NE(OpenLoadPanel(), nullptr);
    EXPECT_GE(LogIndex("GameConfigurations: "), 0);
    EXPECT_GT(LogErrors(), 0);
    EXPECT_EQ(LogLine("start"), -1);
    // With no player record in memory, the focus and quit events below must cope with its absence
    // and must not write an empty save over a player's progress.
    EXPECT_FALSE(DataContral::playerData);

    // Focus changes and quitting still find nothing to save.
    engine::Application::NotifyFocus(false);
    Frames(1);
    engine::Application::NotifyFocus(true);
    Frames(1);
    engine::Engine::DeliverQuit();
    EXPECT_FALSE(Stored("PlayerInfo").has_value());
    EXPECT_FALSE(Stored("GameData").has_value());
    // And the label keeps cycling: the game is not frozen.
    EXPECT_GT(OpenLoadPanel()->num, 5);
}

// Covers both ways the tables can fail, no file at all and a file that does not decode.
INSTANTIATE_TEST_SUITE_P(Tables, BootBadTablesTest,
                         ::testing::Values(BootFixture::Tables::Missing, BootFixture::Tables::Garbage));

// Each step sets a different level before its event, so the stored number shows which event wrote
// last.
TEST_F(BootTest, EveryFocusChangeAndQuitSaves) {
    MakeContent(Tables::Shipped);
    StartBoot();
    ASSERT_TRUE(RunUntilScene("S1", 3.0f));

    DataContral::playerData->Level = 3;
    engine::Application::NotifyFocus(false);
    Frames(1);
    EXPECT_EQ(StoredLevel(Stored("PlayerInfo")), "3") << "losing focus saves";

    DataContral::playerData->Level = 4;
    engine::Application::NotifyFocus(true);
    Frames(1);
    EXPECT_EQ(StoredLevel(Stored("PlayerInfo")), "4") << "gaining focus saves";

    DataContral::playerData->Level = 6;
    // Half a second of plain frames must leave the old 4 on disk, which also proves that the 6
    // found afterwards came from quitting.
    Frames(30);
    EXPECT_EQ(StoredLevel(Stored("PlayerInfo")), "4") << "no timed autosave";
    // The save is read back with no frame in between, so it has to be finished when DeliverQuit
    // returns.
    engine::Engine::DeliverQuit();
    EXPECT_EQ(StoredLevel(Stored("PlayerInfo")), "6") << "quitting saves";
}

TEST_F(BootTest, TheTransitionSceneLoadsTheLevelSceneHalfASecondLater) {
    MakeContent(Tables::Shipped);
    StartBoot();
    ASSERT_TRUE(RunUntilScene("S1", 3.0f));
    // Changed after S1 was loaded, so the transition must use the current level and not the one
    // from the boot: 10 / 5 % 5 + 1 = 3.
    DataContral::playerData->Level = 10;
    engine::SceneManager::LoadScene("LoadScene");
    ASSERT_TRUE(RunUntilScene("LoadScene", 0.1f));
    Frames(27);  // 0.45 s
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LoadScene");
    // The wait was still running after 0.45 s and has at most 0.2 s more, which brackets the half
    // second from both sides.
    EXPECT_TRUE(RunUntilScene("S3", 0.2f));
}

TEST_F(BootTest, OfflineControlStampsAtLoadAndOnFocusAndShowsOnlyAfterMoreThanFiveMinutes) {
    MakeContent(Tables::Shipped);
    int64_t now = 638700000000000000;
    // Captures now by reference, so assigning to it moves the game's clock. Time stands still
    // otherwise, which is why the stamps can be compared exactly.
    OfflineControl::ClockForTests = [&] { return now; };
    StartBoot();
    ASSERT_TRUE(RunUntilScene("S1", 3.0f));
    ASSERT_TRUE(OfflineControl::Inst);

    // First start: the focus gain came before the save had loaded; the boot stamped (and saved)
    // once it had, and showed nothing.
    EXPECT_EQ(DataContral::playerData->OfflineTime, now);
    // Looks for the stamp's digits in the stored text, to show that it reached the disk and not
    // only memory.
    EXPECT_NE(engine::Storage::Load("PlayerInfo", "").find(std::to_string(now)), std::string::npos);
    EXPECT_LT(LogIndex("OfflineControl: away"), 0);

    struct Case {
        double minutes;
        bool shows;
    };
    // Exactly 5 minutes must not show, because the limit is strict, while 5.01 minutes is 0.6 s
    // over and does. At -30 the clock has gone backwards: nothing shows, yet the stamp still moves
    // to the earlier time, and the last case is measured from there.
    for (const Case c : {Case{5.0, false}, Case{-30.0, false}, Case{5.01, true}}) {
        // Cleared for each case, or a message from an earlier one would count again.
        engine::Log::ClearCaptured();
        // Read before the focus event, which overwrites it.
        const int64_t stamp = DataContral::playerData->OfflineTime;
        now = stamp + static_cast<int64_t>(c.minutes * OfflineControl::kTicksPerMinute);
        engine::Application::NotifyFocus(true);
        Frames(1);
        EXPECT_EQ(LogIndex("OfflineControl: away") >= 0, c.shows) << c.minutes << " minutes away";
        EXPECT_EQ(DataContral::playerData->OfflineTime, now);
    }

    // Leaving stamps too, so the next absence is measured from the moment the player left.
    now += 30 * OfflineControl::kTicksPerMinute;
    engine::Application::NotifyFocus(false);
    Frames(1);
    EXPECT_EQ(DataContral::playerData->OfflineTime, now);
}

TEST_F(BootTest, TheRunnerSpawnsThroughTheScenePoolAndItsDebugKeyTogglesTheDebugPanel) {
    MakeContent(Tables::Shipped);
    StartBoot();
    ASSERT_TRUE(RunUntilScene("S1", 3.0f));

    // Without a pool in the scene the runner keeps its own.
    ASSERT_FALSE(VFX::pool);
    // This reference is kept across the creation of the scene pool below, so the same service has
    // to decide on each call which pool to use.
    IEffectsPool& effects = GameServices::Pool();
    // Only the difference is checked, so spawns counted earlier do not matter.
    const int made = RunnerPool::GetCreatedCount("Effects/Spark");
    engine::Transform* own = effects.GetResources("Effects/Spark", nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(RunnerPool::GetCreatedCount("Effects/Spark"), made + 1);

    engine::GameObject* pool = engine::GameObject::Create("VFX");
    // VFXPool is added first, so it is already on the object when VFX arrives.
    pool->AddComponent<VFXPool>();
    pool->AddComponent<VFX>();
    // Called with a null parent, so the pool has to place the object under VFX::Tra itself. The
    // name is now "Spark", without the folder that the runner's own pool was given.
    engine::Transform* pooled = effects.GetResources("Spark", nullptr);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->GetParent(), VFX::Tra.Get());
    effects.RemoveResources(*pooled);
    // The single object handed out is free again, so it went back to the scene pool and not to the
    // runner's.
    EXPECT_EQ(VFX::pool->GetFreeCount("Spark"), 1);

    // The same call opens the panel when it is closed and closes it when it is open.
    GameServices::Panels().ToggleDebugPanel();
    EXPECT_NE(UIRoot::Inst->Get<DebugPanel>(), nullptr);
    GameServices::Panels().ToggleDebugPanel();
    EXPECT_EQ(UIRoot::Inst->Get<DebugPanel>(), nullptr);
}

}  // namespace
}  // namespace game::testing
