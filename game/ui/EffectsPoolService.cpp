/*
 * Picks between VFX and RunnerPool anew on each call, by whether VFX::pool is set at that moment,
 * so nothing needs switching when the scene changes.
 */
#include "game/ui/EffectsPoolService.h"

#include "game/runner/RunnerPool.h"
#include "game/ui/VFX.h"

namespace game {

engine::Transform* EffectsPoolService::GetResources(const std::string& name, engine::Transform* parent) {
    if (VFX::pool || VFX::IsDestroy)
        return VFX::GetResources(name, parent);
    return RunnerPool::Spawn(name, parent);
}

void EffectsPoolService::RemoveResources(engine::Transform& tra) {
    if (VFX::pool)
        VFX::RemoveResources(tra);
    else
        RunnerPool::Despawn(tra);
}

}  // namespace game
