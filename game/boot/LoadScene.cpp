#include "game/boot/LoadScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/DataContral.h"

namespace game {

void LoadScene::Start() {
    StartCoroutine(ILoad());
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
