#include "game/freeroam/ArenaAhead.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/freeroam/AIMap.h"

namespace game {

namespace {

constexpr const char* kArenaScene = "Play";
// Two shares, both done before a player (or the bot) can accept: half the meshes and a third of
// the crowd, then the rest of each. Building a mesh costs far more than finding it built, and the
// people left for the second share balance the two frames.
constexpr int kPeopleInFirstShare = 20;

struct Warming {
    engine::Ref<engine::GameObject> arena;  // the first root of the arena being warmed
    std::vector<engine::Ref<engine::MeshRenderer>> cold;
};

// Builds (or finds in the shared cache) the meshes the first n renderers left draw; the renderers
// keep them, and one whose mesh changes before it is drawn builds again as it would have.
void WarmMeshes(std::vector<engine::Ref<engine::MeshRenderer>>& cold, size_t n) {
    engine::Vector3 scale;
    n = std::min(n, cold.size());
    for (size_t i = 0; i < n; ++i) {
        if (engine::MeshRenderer* r = cold[i].Get())
            r->GetDrawMesh(scale);
    }
    cold.erase(cold.begin(), cold.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

bool PrepareArenaAhead() {
    static Warming warming;
    const std::vector<engine::GameObject*>* roots = engine::SceneManager::GetPreparedRoots(kArenaScene);
    if (roots == nullptr || roots->empty()) {
        warming = {};
        AIMap::DropPeopleAhead();
        return true;
    }
    if (warming.arena != roots->front()) {
        warming = {engine::Ref<engine::GameObject>(roots->front()), {}};
        for (engine::GameObject* root : *roots) {
            for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                if (engine::MeshPrimitives::IsKnown(r->GetMeshName()))
                    warming.cold.emplace_back(r);
            }
        }
        WarmMeshes(warming.cold, (warming.cold.size() + 1) / 2);
        return AIMap::MakePeopleAhead(*roots, kPeopleInFirstShare) && warming.cold.empty();
    }
    WarmMeshes(warming.cold, warming.cold.size());
    return AIMap::MakePeopleAhead(*roots, AIMap::kMaxFirstCrowd);
}

}  // namespace game
