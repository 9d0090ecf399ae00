#include "game/boot/BootComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/boot/GameSupport.h"
#include "game/boot/LoadScene.h"
#include "game/boot/OfflineControl.h"
#include "game/boot/S0.h"
#include "game/platform/SDKManager.h"
#include "game/runner/RunnerHooks.h"
#include "game/runner/RunnerPool.h"
#include "game/ui/DebugPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/VFX.h"

namespace game {

void RegisterBootComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<S0>();
    ComponentRegistry::Register<GameSupport>();
    ComponentRegistry::Register<OfflineControl>();
    ComponentRegistry::Register<LoadScene>();

    // The boot joins the runner to the layers above it. The runner spawns through the scene's
    // effects pool; a scene without one (tests, tools) keeps the runner's own pool, and during
    // teardown the refusal stands.
    RunnerHooks::GetResources = [](const std::string& name, engine::Transform* parent) -> engine::Transform* {
        if (VFX::pool || VFX::IsDestroy)
            return VFX::GetResources(name, parent);
        return RunnerPool::Spawn(name, parent);
    };
    RunnerHooks::RemoveResources = [](engine::Transform& tra) {
        if (VFX::pool)
            VFX::RemoveResources(tra);
        else
            RunnerPool::Despawn(tra);
    };
    // Level starts and ends and the runner's haptics go to the publisher SDK through the bridge.
    RunnerHooks::LevelStart = [](int level) {
        if (SDKManager::Inst)
            SDKManager::Inst->LevelStart(level);
    };
    RunnerHooks::LevelEnd = [](int level, bool isWin) {
        if (SDKManager::Inst)
            SDKManager::Inst->LevelEnd(level, isWin);
    };
    RunnerHooks::TriggerHaptic = [](const std::string& type) {
        if (SDKManager::Inst)
            SDKManager::Inst->TriggerHaptic(type);
    };
    // The level controller's debug key opens the debug panel, or closes it when it is open.
    RunnerHooks::ToggleDebugPanel = [] {
        if (!UIRoot::Inst)
            return;
        if (UIRoot::Inst->Get<DebugPanel>())
            UIRoot::Inst->Close<DebugPanel>();
        else
            UIRoot::Inst->Add<DebugPanel>();
    };
}

}  // namespace game
