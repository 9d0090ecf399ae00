/*
 * Sends pooled objects through the installed hooks or, without them, to RunnerPool, deciding anew
 * on each call. Spawn and Despawn test separate hooks, so GetResources and RemoveResources belong
 * together: with one alone, objects would leave one pool and return to the other.
 */
#include "game/runner/RunnerHooks.h"

#include "engine/core/Transform.h"
#include "game/runner/RunnerPool.h"

namespace game {

engine::Transform* RunnerHooks::Spawn(const std::string& name, engine::Transform* parent) {
    // A null from the hook is handed on as it is; RunnerPool is not tried after it.
    if (GetResources)
        return GetResources(name, parent);
    return RunnerPool::Spawn(name, parent);
}

void RunnerHooks::Despawn(engine::Transform& tra) {
    if (RemoveResources) {
        RemoveResources(tra);
        return;
    }
    RunnerPool::Despawn(tra);
}

void RunnerHooks::ResetForTests() {
    GetResources = nullptr;
    RemoveResources = nullptr;
    LevelStart = nullptr;
    LevelEnd = nullptr;
    TriggerHaptic = nullptr;
    OpenMainPanel = nullptr;
    ToggleDebugPanel = nullptr;
    ShowBattle = nullptr;
    InitCamera = nullptr;
    SwitchCamMode = nullptr;
    GameFirstStartTutorial = nullptr;
    OpenWinPanel = nullptr;
    OpenFailPanel = nullptr;
}

}  // namespace game
