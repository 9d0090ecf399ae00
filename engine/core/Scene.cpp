#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/detail/ObjectLifecycle.h"

namespace engine {

namespace {

struct SceneState {
    SceneBuilder builder;
    std::string pending;
    bool hasPending = false;
};

SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    State().pending = name;
    State().hasPending = true;
}

const std::string& SceneManager::GetActiveSceneName() {
    return ObjectLifecycle::ActiveScene().name;
}
Scene& SceneManager::GetActiveScene() {
    return ObjectLifecycle::ActiveScene();
}
Scene& SceneManager::GetPersistentScene() {
    return ObjectLifecycle::PersistentScene();
}
void SceneManager::SetBuilder(SceneBuilder builder) {
    State().builder = std::move(builder);
}
bool SceneManager::HasPendingLoad() {
    return State().hasPending;
}
void SceneManager::CancelPendingLoad() {
    State().hasPending = false;
    State().pending.clear();
}

void SceneManager::ApplyPendingLoad() {
    SceneState& s = State();
    if (!s.hasPending)
        return;
    s.hasPending = false;
    std::string name = std::move(s.pending);
    if (!s.builder) {
        Log::Error("LoadScene: no scene builder installed for '" + name + "'");
        return;
    }
    std::vector<GameObject*> roots;
    if (!s.builder(name, roots)) {
        Log::Error("LoadScene: scene '" + name + "' could not be loaded; staying in '" +
                   ObjectLifecycle::ActiveScene().name + "'");
        for (GameObject* root : roots)
            DestroyImmediate(root);
        return;
    }
    ObjectLifecycle::ReplaceActiveScene(name);
    for (GameObject* root : roots)
        ObjectLifecycle::AdoptIntoScene(*root, ObjectLifecycle::ActiveScene());
}

}  // namespace engine
