#include "game/boot/S0.h"

#include <string>
#include <vector>

#include "engine/content/ContentPrefetch.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/Time.h"
#include "game/boot/GameSupport.h"
#include "game/boot/LoadScene.h"
#include "game/boot/OfflineControl.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/ToolManager.h"
#include "game/platform/SDKManager.h"
#include "game/runner/GameContral.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

std::vector<std::string> LevelScenes() {
    std::vector<std::string> scenes;
    for (int n = 1; n <= S0::kLevelScenes; ++n) {
        std::string name = "S";  // appended: gcc 12 misreports "S" + ... (-Wrestrict)
        name += std::to_string(n);
        scenes.push_back(name);
    }
    return scenes;
}

}  // namespace

void S0::Awake() {
    // Parsed on the content worker while the first frame is drawn: every level scene, as the
    // saved level is not read yet, and the prefabs they name.
    engine::ContentPrefetch::RequestScenes(LevelScenes(), true);
    // The layers below call up through these; an unwired one would fail silently in play.
    GameServices::CheckInstalled("when the boot scene started");
    // The boot scene lists the SDK bridge before this object, so its Inst is set by now.
    if (SDKManager::Inst)
        SDKManager::Inst->Init();
    else
        engine::Log::Error("S0: no SDKManager in the boot scene; the boot will wait for ever");
}

void S0::Start() {
    // The first level is playable when its main panel is open and the loading panel has gone.
    engine::StartupTimeline::EndWith({GameContral::kMainPanelPhase, LoadPanel::kClosedPhase});
    engine::Application::SetTargetFrameRate(kFrameRate);
    if (UIRoot::Inst)
        UIRoot::Inst->Add<LoadPanel>();
    engine::Ref<S0> self(this);
    DataContral::LoadData(*ToolManager::inst(), [self] {
        // The first focus gain came before the saved game had loaded: measure the absence now.
        if (OfflineControl::Inst)
            OfflineControl::Inst->Init();
        if (self)
            self->StartCoroutine(self->IWaitSDK());
    });
}

std::string S0::MapPath(int level) {
    return "Map/L" + std::to_string(GameContral::GetMapNum(level));
}

engine::Routine S0::IWaitSDK() {
    while (!SDKManager::Inst || !SDKManager::Inst->IsReadey)
        co_await engine::NextFrame{};
    engine::Log::Info("start");
    engine::StartupTimeline::Mark("saved game");
    if (GameSupport::Inst)
        GameSupport::Inst->Init();
    const std::string scene = DataContral::Player->GetSceneName();
    // The level's map is parsed on the content worker while the scene is built, for the load.
    if (DataContral::playerData)
        engine::ContentPrefetch::RequestResources({MapPath(DataContral::playerData->Level)}, true);
    std::vector<std::string> others = LevelScenes();  // parsed for nothing
    std::erase(others, scene);
    engine::ContentPrefetch::ForgetScenes(others);
    if (UIRoot::Inst) {
        if (LoadPanel* panel = UIRoot::Inst->Get<LoadPanel>())
            panel->Show(1);
    }
    // Built whole, the level would land next frame, one slow frame after another. It is built
    // ahead instead, a piece a frame under the loading panel, and its main panel keeps the time
    // it would have had from that frame. At a slow frame rate fewer pieces are built ahead: the
    // level lands the frame after it is asked for, and must land before its main panel is due.
    co_await engine::NextFrame{};
    const double from = engine::Time::GetTime();
    GameContral::CountMainPanelFrom(from);
    co_await LoadScene::PrepareLevel(true, [from] {
        const double landsAt = engine::Time::GetTime() + 2.0 * engine::Time::GetDeltaTime();
        return landsAt - from < GameContral::kMainPanelDelay - 1e-6;
    });
    engine::SceneManager::LoadScene(scene);
}

}  // namespace game
