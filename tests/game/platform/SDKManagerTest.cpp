/*
 * Checks the game's bridge to its platform services on a bare engine with no scene loaded:
 * start-up, named events, haptics, level notices and rewarded advertisements. Each test gets a
 * fresh SDKManager, an empty save folder and one listener that counts reward state changes. Calls
 * go straight into the bridge, frames are stepped by hand, and results are read from the captured
 * log, the event store or a recorded list of answers. The advertisement tests share one rule: a
 * request is answered once, whether it is watched, skipped, replaced or finished directly.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/platform/SDKManager.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct AdButtonStandIn {
    int stateChanges = 0;
    void OnRewardADStateChange(const ObjectArray&) { ++stateChanges; }
};

class SDKManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EvtDispatcher::ResetForTests();
        engine::RegisterUiComponents();
        // Process id plus test name keeps tests that run side by side in separate folders.
        m_Dir = fs::temp_directory_path() / ("polypod-sdk-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        engine::Application::SetPersistentDataPath(m_Dir.string());
        // The path is set first and the store closed after it, so that the next use opens save.db
        // in this test's folder.
        engine::Storage::Close();
        sdk = engine::GameObject::Create("SDKManager")->AddComponent<SDKManager>();
        // Must follow the dispatcher reset above, which would drop this listener.
        EvtDispatcher::AddListener(Events::OnRewardADStateChange,
                                   Callback(&adButton, &AdButtonStandIn::OnRewardADStateChange));
    }
    void TearDown() override {
        // The dispatcher outlives the fixture, so the listener pointing at adButton is dropped
        // before that member is destroyed.
        EvtDispatcher::ResetForTests();
        EngineTest::TearDown();
        fs::remove_all(m_Dir);
    }

    struct Answers {
        std::vector<bool> values;
    };
    // The callback keeps a reference, so the Answers object must outlive the request it is passed
    // to.
    std::function<void(bool)> Recorder(Answers& answers) {
        return [&answers](bool v) { answers.values.push_back(v); };
    }
    // Looked up afresh on each call, so a closed overlay shows as null and not as a stale pointer.
    engine::GameObject* Overlay() { return engine::GameObject::Find("RewardADOverlay"); }

    SDKManager* sdk = nullptr;
    AdButtonStandIn adButton;
    fs::path m_Dir;
};

TEST_F(SDKManagerTest, PublisherReportsReadyOnceOnTheNextFrame) {
    EXPECT_EQ(SDKManager::Inst.Get(), sdk);
    sdk->Init();
    // Init alone does not set the flag; it takes a frame to pass.
    EXPECT_FALSE(sdk->IsReadey);
    Frames(1);
    EXPECT_TRUE(sdk->IsReadey);
    Frames(5);
    int readyLines = 0;
    for (const auto& e : engine::Log::GetCaptured())
        readyLines += e.text == "VexaText:OnQuillmarkReadyEvent";
    EXPECT_EQ(readyLines, 1);
    EXPECT_EQ(EvtDispatcher::GetListenerCount(Events::OnTimeChange), 1);
}

TEST_F(SDKManagerTest, DesignEventsAreNamedStoredAndLogged) {
    struct Case {
        const char *s1, *s2, *s3, *name;
    };
    // Empty parts are left out together with their colon: "level", "", "x" gives "level:x", not
    // "level::x".
    const Case cases[] = {
        {"level", "3", "", "level:3"},
        {"level", "", "x", "level:x"},
        {"a", "b", "c", "a:b:c"},
        {"level", "", "", "level"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        sdk->SendEvent(c.s1, c.s2, c.s3);
        EXPECT_TRUE(LogHas(std::string("VexaText:SendEvent:") + c.name)) << c.name;
        expected.push_back(c.name);
    }
    EXPECT_EQ(engine::Storage::GetStore().GetEventNames(), expected);
    EXPECT_EQ(engine::Storage::GetStore().GetPath(), (m_Dir / "save.db").string());
}

TEST_F(SDKManagerTest, HapticNamesMatchExactly) {
    for (const char* name :
         {"warning", "failure", "success", "light", "medium", "heavy", "default", "vibrate", "selection"}) {
        sdk->TriggerHaptic(name);
        EXPECT_TRUE(LogHas(std::string("Haptic:") + name)) << name;
    }
    // Unknown, empty or wrongly cased names must add no log line at all, so the line count is
    // compared.
    const size_t lines = engine::Log::GetCaptured().size();
    sdk->TriggerHaptic("Light");
    sdk->TriggerHaptic("");
    sdk->TriggerHaptic("boom");
    EXPECT_EQ(engine::Log::GetCaptured().size(), lines);
}

TEST_F(SDKManagerTest, LevelNotificationsReachThePublisher) {
    sdk->LevelStart(4);
    sdk->LevelEnd(4, true);
    sdk->LevelEnd(5, false);
    EXPECT_TRUE(LogHas("Publisher:LevelStarted:4"));
    EXPECT_TRUE(LogHas("Publisher:LevelCompleted:4"));
    EXPECT_TRUE(LogHas("Publisher:LevelFailed:5"));
}

TEST_F(SDKManagerTest, WatchedAdvertisementIsAnsweredOnceInRealTimeWhilePaused) {
    Answers answers;
    ASSERT_TRUE(sdk->IsRewardADReady());
    engine::Time::SetTimeScale(0.0f);  // the advertisement button pauses the game
    sdk->ShowRewardAD("profitup", Recorder(answers));
    ASSERT_NE(Overlay(), nullptr);
    // 2 s of advertisement and half a second of delay, all real time.
    Frames(140);
    // At 60 frames a second the 2.5 seconds end near frame 150, so the looks at 140 and 160 frames
    // bracket the answer.
    EXPECT_TRUE(answers.values.empty());
    Frames(20);
    EXPECT_EQ(answers.values, (std::vector<bool>{true}));
    EXPECT_EQ(adButton.stateChanges, 1);
    EXPECT_EQ(Overlay(), nullptr);

    sdk->FinishRewardADEvent(true);  // no open request: nothing happens
    Frames(60);
    EXPECT_EQ(answers.values.size(), 1u);
    EXPECT_EQ(adButton.stateChanges, 1);
}

TEST_F(SDKManagerTest, SkippedAdvertisementAnswersFalse) {
    Answers answers;
    sdk->ShowRewardAD("offline", Recorder(answers));
    Frames(30);
    engine::GameObject* skip = engine::GameObject::Find("RewardADOverlay/Skip");
    ASSERT_NE(skip, nullptr);
    skip->GetComponent<engine::Button>()->Press();
    // Only 70 frames have run by now, too few for a full viewing, so the false comes from the
    // press.
    Frames(40);
    EXPECT_EQ(answers.values, (std::vector<bool>{false}));
    EXPECT_EQ(Overlay(), nullptr);
    // Runs past the moment a watched advertisement would have answered, to show that no late true
    // follows.
    Frames(200);
    EXPECT_EQ(answers.values.size(), 1u);
}

TEST_F(SDKManagerTest, EveryRequestGetsExactlyOneAnswer) {
    Answers first, second;
    sdk->ShowRewardAD("speedup", Recorder(first));
    Frames(60);
    sdk->ShowRewardAD("gearpurchase", Recorder(second));  // replaces the open one
    // The replaced request is answered within the second ShowRewardAD call, before another frame
    // runs.
    EXPECT_EQ(first.values, (std::vector<bool>{false}));
    Frames(200);
    EXPECT_EQ(first.values.size(), 1u);
    EXPECT_EQ(second.values, (std::vector<bool>{true}));

    // An answer delivered directly closes the request; the advertisement's own answer finds none.
    Answers third;
    sdk->ShowRewardAD("profitup", Recorder(third));
    sdk->FinishRewardADEvent(true);
    sdk->FinishRewardADEvent(true);
    Frames(200);
    EXPECT_EQ(third.values, (std::vector<bool>{true}));
    // One notice for each of the three requests; the extra FinishRewardADEvent call adds none.
    EXPECT_EQ(adButton.stateChanges, 3);
}

TEST_F(SDKManagerTest, TheOverlayGoesWithTheBridge) {
    Answers answers;
    sdk->ShowRewardAD("offline", Recorder(answers));
    ASSERT_NE(Overlay(), nullptr);
    engine::Destroy(&sdk->GetGameObject());
    // Gives the destruction frames to take effect before the overlay and Inst are checked.
    Frames(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(SDKManager::Inst);
}

}  // namespace
}  // namespace game
