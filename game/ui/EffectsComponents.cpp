#include "game/ui/EffectsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/runner/RunnerHooks.h"
#include "game/runner/RunnerPool.h"
#include "game/ui/DebugPanel.h"
#include "game/ui/FollowTip.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/Tip.h"
#include "game/ui/VFX.h"
#include "game/ui/VFXPool.h"
#include "game/ui/WorldCanvas.h"

namespace game {

void RegisterEffectsComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<VFXPool>();
    ComponentRegistry::Register<VFX>();
    ComponentRegistry::Register<WorldCanvas>();
    ComponentRegistry::Register<Tip>();
    ComponentRegistry::Register<FollowTip>();
    ComponentRegistry::Register<LoadPanel>();
    ComponentRegistry::Register<SettingPanel>();
    ComponentRegistry::Register<DebugPanel>();

    // The runner spawns through the scene's effects pool; a scene without one (tests, tools) keeps
    // the runner's own pool, and during teardown the refusal stands.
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
}

}  // namespace game
