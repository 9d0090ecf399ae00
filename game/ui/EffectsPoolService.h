// EffectsPoolService: the pool GameServices hands to the runner and the free roam: the scene's
// effects pool, or the runner's own pool in a scene without one (tools, the runner alone).
#pragma once

#include "game/foundation/IEffectsPool.h"

namespace game {

class EffectsPoolService final : public IEffectsPool {
public:
    /// During the effects pool's teardown its refusal stands: nothing comes back.
    engine::Transform* GetResources(const std::string& name, engine::Transform* parent) override;
    void RemoveResources(engine::Transform& tra) override;
};

}  // namespace game
