/*
 * Enters the component types in the registry and hooks VFXPool's preloading into scene
 * preparation. It has to run before content naming these types is loaded.
 */
#include "game/ui/EffectsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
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
    static bool listening = false;
    // The static flag keeps a repeated call from adding the prepare listener twice, which would
    // run CopyPreloadsAhead twice per scene preparation.
    if (!listening) {
        listening = true;
        engine::SceneManager::AddPrepareListener(VFXPool::CopyPreloadsAhead);
    }
}

}  // namespace game
