#include "game/boot/LoadScene.h"

#include "engine/content/ContentPrefetch.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/boot/S0.h"
#include "game/data/DataContral.h"
#include "game/runner/GameContral.h"
#include "game/runner/MonsterBody.h"
#include "game/ui/VFXPool.h"

namespace game {

void LoadScene::Start() {
    if (DataContral::Player && DataContral::playerData) {
        // Read and parsed on the content worker in the frames before IPrepare builds them.
        engine::ContentPrefetch::RequestScenes({DataContral::Player->GetSceneName()});
        engine::ContentPrefetch::RequestResources({S0::MapPath(DataContral::playerData->Level)});
    }
    StartCoroutine(ILoad());
    StartCoroutine(IPrepare());
}

// A level scene and its map together cost a few milliseconds to build; spent in the frame that
// opens the level they would make it the slowest frame of the game. Whatever is not ready in time
// is built at the load as before.
engine::Routine LoadScene::IPrepare() {
    co_await engine::NextFrame{};
    co_await PrepareLevel();
}

engine::Routine LoadScene::PrepareLevel() {
    if (!DataContral::Player || !DataContral::playerData)
        co_return;
    // The text first, so that the frame that builds the objects does not parse it too.
    engine::ContentPrefetch::ParseScenesNow({DataContral::Player->GetSceneName()}, true);
    co_await engine::NextFrame{};
    engine::SceneManager::PrepareScene(DataContral::Player->GetSceneName());
    co_await engine::NextFrame{};
    GameContral::ReadMap(DataContral::playerData->Level);
    co_await engine::NextFrame{};
    GameContral::PreloadMap(DataContral::playerData->Level);
    engine::ContentPrefetch::Discard();  // anything the builds above did not take
    co_await engine::NextFrame{};
    if (DataContral::Player)
        GameContral::DressPreloadedMap(DataContral::Player->GetSceneName());
    co_await engine::NextFrame{};
    VFXPool::CopyAhead(MonsterBody::kTentacle, MonsterBody::GetTentaclesFor(MonsterBody::GetSavedNum()));
}

engine::Routine LoadScene::ILoad() {
    co_await engine::WaitForSeconds{kDelaySeconds};
    if (!DataContral::Player) {
        engine::Log::Error("LoadScene: the saved game is not loaded; staying here");
        co_return;
    }
    engine::SceneManager::LoadScene(DataContral::Player->GetSceneName());
}

}  // namespace game
