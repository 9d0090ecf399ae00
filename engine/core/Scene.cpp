#include "engine/core/Scene.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/detail/ObjectLifecycle.h"

namespace engine {

namespace {

struct PreparedScene {
    std::string name;
    std::vector<GameObject*> roots;
    bool built = false;
};

struct SceneState {
    SceneBuilder builder;
    std::string pending;
    bool hasPending = false;
    std::optional<PreparedScene> prepared;
    std::vector<std::function<void(const std::vector<GameObject*>&)>> prepareListeners;
};

SceneState& State() {
    static SceneState state;
    return state;
}

void FreeRoots(std::vector<GameObject*>& roots) {
    for (GameObject* root : roots)
        DestroyImmediate(root);
    roots.clear();
}

// The scene's objects as templates: the prepared ones when they are of this scene, else built now.
bool Build(SceneState& s, const std::string& name, std::vector<GameObject*>& roots) {
    if (s.prepared && s.prepared->name == name) {
        PreparedScene prepared = std::move(*s.prepared);
        s.prepared.reset();
        roots = std::move(prepared.roots);
        return prepared.built;
    }
    SceneManager::DiscardPreparedScene();
    return s.builder(name, roots);
}

}  // namespace

void SceneManager::PrepareScene(const std::string& name) {
    SceneState& s = State();
    DiscardPreparedScene();
    if (!s.builder)
        return;
    PreparedScene prepared{name, {}, false};
    prepared.built = s.builder(name, prepared.roots);
    if (!prepared.built)
        FreeRoots(prepared.roots);
    s.prepared = std::move(prepared);
    for (const auto& listener : s.prepareListeners)
        listener(s.prepared->roots);
}

void SceneManager::AddPrepareListener(std::function<void(const std::vector<GameObject*>&)> listener) {
    State().prepareListeners.push_back(std::move(listener));
}

bool SceneManager::IsScenePrepared(const std::string& name) {
    return State().prepared && State().prepared->name == name;
}

const std::vector<GameObject*>* SceneManager::GetPreparedRoots(const std::string& name) {
    const SceneState& s = State();
    if (!s.prepared || s.prepared->name != name || !s.prepared->built)
        return nullptr;
    return &s.prepared->roots;
}

void SceneManager::DiscardPreparedScene() {
    SceneState& s = State();
    if (!s.prepared)
        return;
    FreeRoots(s.prepared->roots);
    s.prepared.reset();
}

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
    DiscardPreparedScene();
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
    if (!Build(s, name, roots)) {
        Log::Error("LoadScene: scene '" + name + "' could not be loaded; staying in '" +
                   ObjectLifecycle::ActiveScene().name + "'");
        FreeRoots(roots);
        return;
    }
    ObjectLifecycle::ReplaceActiveScene(name);
    for (GameObject* root : roots)
        ObjectLifecycle::AdoptIntoScene(*root, ObjectLifecycle::ActiveScene());
}

}  // namespace engine
