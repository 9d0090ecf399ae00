#include "game/boot/LoadScene.h"

#include <functional>
#include <vector>

#include "engine/content/ContentPrefetch.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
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
    // The meshes last, once the old level's renderers are gone (it is freed over the first frames
    // of the wait): the new level takes those still cached. With a wait too short for it the level
    // opens without them.
    co_await engine::WaitForSeconds{kDelaySeconds * 0.5f};
    GameContral::WarmPreloadedMap();
    co_await engine::NextFrame{};
    if (DataContral::Player) {
        if (const auto* roots = engine::SceneManager::GetPreparedRoots(DataContral::Player->GetSceneName())) {
            for (const engine::GameObject* root : *roots)
                engine::MeshRenderer::WarmMeshes(*root);
        }
    }
}

engine::Routine LoadScene::PrepareLevel(bool parseFirst, std::function<bool()> inTime) {
    if (!DataContral::Player || !DataContral::playerData)
        co_return;
    std::vector<std::function<void()>> pieces;
    // The text first, so that the frame that builds the objects does not parse it too.
    if (parseFirst) {
        pieces.push_back(
            [] { engine::ContentPrefetch::ParseScenesNow({DataContral::Player->GetSceneName()}, true); });
    }
    pieces.push_back([] { engine::SceneManager::PrepareScene(DataContral::Player->GetSceneName()); });
    // The map's text and its items', then their templates.
    if (parseFirst) {
        pieces.push_back([] {
            engine::ContentPrefetch::ParseResourcesNow({S0::MapPath(DataContral::playerData->Level)}, true);
        });
    }
    pieces.push_back([] { GameContral::ReadMap(DataContral::playerData->Level); });
    pieces.push_back([] {
        GameContral::PreloadMap(DataContral::playerData->Level);
        engine::ContentPrefetch::Discard();  // anything the builds above did not take
    });
    pieces.push_back([] {
        if (DataContral::Player)
            GameContral::DressPreloadedMap(DataContral::Player->GetSceneName());
    });
    pieces.push_back([] {
        VFXPool::CopyAhead(MonsterBody::kTentacle, MonsterBody::GetTentaclesFor(MonsterBody::GetSavedNum()));
    });
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            co_await engine::NextFrame{};
            if (inTime && !inTime())
                co_return;
        }
        pieces[i]();
    }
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
