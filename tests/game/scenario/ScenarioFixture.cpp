/*
 * Runs the game in-process for scenario tests, from a clean start through boot, level changes and
 * restarts. Game state lives in statics that outlast a single test, so SetUp, TearDown and Restart
 * each reset them along with the loaded resources. Waiting goes through Until, which steps the
 * engine at FrameSeconds until a condition holds or the time is up. BootToRunner has to succeed
 * before EnterLevel, which relies on the player data and UIRoot being there.
 */
#include "tests/game/scenario/ScenarioFixture.h"

#include "app/modules/Modules.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/storage/Storage.h"
#include "game/boot/OfflineControl.h"
#include "game/bot/AutoPlayer.h"
#include "game/data/DataContral.h"
#include "game/data/PlayerInfo.h"
#include "game/data/WorldModel.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/VFX.h"

namespace game::testing {

void ScenarioFixture::SetUp() {
    EngineTest::SetUp();
    // Sixty steps make one game second, so a wait of 10 seconds is about 600 frames.
    FrameSeconds = 1.0f / 60.0f;
    polypod::RegisterModules();
    DataContral::ResetForTests();
    EvtDispatcher::ResetForTests();
    VFX::ResetForTests();
    OfflineControl::ClockForTests = {};
    TutorialManager::ResetForTests();
    engine::Resources::UnloadAll();
    engine::Screen::SetSize(540, 960);
}

void ScenarioFixture::TearDown() {
    OfflineControl::ClockForTests = {};  // a test's clock lives on its stack
    engine::Engine::Reset();
    DataContral::ResetForTests();
    EvtDispatcher::ResetForTests();
    VFX::ResetForTests();
    engine::Resources::UnloadAll();
    EngineTest::TearDown();
}

bool ScenarioFixture::Until(const std::function<bool()>& done, float seconds) {
    return engine::Engine::StepUntil(done, seconds, FrameSeconds);
}

// The condition never holds, so the whole time is played, and the false result means nothing here.
void ScenarioFixture::PlayFor(float seconds) {
    Until([] { return false; }, seconds);
}

Player* ScenarioFixture::Avatar() {
    return GameContral::Inst ? GameContral::Inst->player : nullptr;
}

bool ScenarioFixture::WaitForLevelReady(float seconds) {
    return Until(
        [] {
            // The order matters, as each null check guards the access after it. rfind with
            // position 0 looks only at the first character, so "S1" passes while "Boot",
            // "LoadScene" and "Play" do not.
            return GameContral::Inst && GameContral::Inst->IsReady && UIRoot::Inst &&
                   UIRoot::Inst->Get<MainPanel>() != nullptr &&
                   engine::SceneManager::GetActiveSceneName().rfind('S', 0) == 0;
        },
        seconds);
}

bool ScenarioFixture::BootToRunner() {
    engine::SceneManager::LoadScene("Boot");
    return WaitForLevelReady(10.0f);
}

// Unlike TearDown followed by SetUp, this points the game at the same DataDir again, so the save
// carries over. whileAway runs after the resets and before the boot, and ClockForTests is left as
// the test set it.
bool ScenarioFixture::Restart(const std::function<void()>& whileAway) {
    engine::Application::Quit();
    Frames(1);  // the quit is delivered at the end of the frame
    engine::Engine::Reset();
    DataContral::ResetForTests();
    EvtDispatcher::ResetForTests();
    VFX::ResetForTests();
    TutorialManager::ResetForTests();
    engine::Resources::UnloadAll();
    engine::Application::SetContentPath(ContentDir());
    engine::Application::SetPersistentDataPath(DataDir().string());
    engine::Screen::SetSize(540, 960);
    if (whileAway)
        whileAway();
    return BootToRunner();
}

// Levels count from 0, so level 2 is the third map.
bool ScenarioFixture::EnterLevel(int level, int countLv) {
    DataContral::playerData->Level = level;
    DataContral::GetCurrentWorld().Num.SetLV(countLv);
    // With the old panel closed, WaitForLevelReady can only be satisfied by a MainPanel opened
    // afterwards.
    UIRoot::Inst->Close<MainPanel>();
    // The old GameContral may still be present and ready right after LoadScene, so a changed
    // instance ID is what proves the new level exists. 0 stands for no previous one.
    const uint64_t before = GameContral::Inst ? GameContral::Inst->GetGameObject().GetInstanceID() : 0;
    engine::SceneManager::LoadScene("LoadScene");
    if (!Until(
            [&] { return GameContral::Inst && GameContral::Inst->GetGameObject().GetInstanceID() != before; },
            5.0f))
        return false;
    return WaitForLevelReady(5.0f);
}

AutoPlayer& ScenarioFixture::AddBot(bool steer, bool shop) {
    engine::GameObject* go = engine::GameObject::Create("AutoPlayer");
    // Keeps the bot across scene loads, so it can play on into the next level.
    engine::DontDestroyOnLoad(go);
    AutoPlayer* bot = go->AddComponent<AutoPlayer>();
    bot->Steer = steer;
    bot->Shop = shop;
    return *bot;
}

// The "{}" fallback lets a caller parse a missing record as an empty JSON object.
std::string ScenarioFixture::Stored(const std::string& key) {
    return engine::Storage::Load(key, "{}");
}

float ScenarioFixture::Money() {
    return DataContral::GetCurrentWorld().GetMoney();
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int ScenarioFixture::LogCount(const std::string& text) {
    int n = 0;
    for (const auto& line : engine::Log::GetCaptured()) {
        if (line.text.find(text) != std::string::npos)
            ++n;
    }
    return n;
}

}  // namespace game::testing
