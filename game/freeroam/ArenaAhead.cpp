#include "game/freeroam/ArenaAhead.h"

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
// The meshes take about as long as 10 people: the frame that builds them copies only those, the
// next one the rest, so both shares are done before a player (or the bot) can accept.
constexpr int kPeopleWithMeshes = 10;

// Builds (or finds in the shared cache) every mesh the arena's renderers draw; the renderers keep
// them, and a renderer whose mesh changes before it is drawn builds again as it would have.
void WarmMeshes(const std::vector<engine::GameObject*>& roots) {
    engine::Vector3 scale;
    for (engine::GameObject* root : roots) {
        for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (engine::MeshPrimitives::IsKnown(r->GetMeshName()))
                r->GetDrawMesh(scale);
        }
    }
}

}  // namespace

bool PrepareArenaAhead() {
    static engine::Ref<engine::GameObject> warmed;  // the first root of the arena last warmed
    const std::vector<engine::GameObject*>* roots = engine::SceneManager::GetPreparedRoots(kArenaScene);
    if (roots == nullptr || roots->empty()) {
        AIMap::DropPeopleAhead();
        return true;
    }
    if (warmed != roots->front()) {
        warmed = roots->front();
        WarmMeshes(*roots);
        return AIMap::MakePeopleAhead(*roots, kPeopleWithMeshes);
    }
    return AIMap::MakePeopleAhead(*roots, AIMap::kMaxFirstCrowd);
}

}  // namespace game
