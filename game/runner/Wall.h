// Wall: a barrier that cuts tentacles; when hit, its intact model gives way to its fragments.
#pragma once

#include "engine/core/Transform.h"
#include "game/runner/TriggerItem.h"

namespace game {

class Wall : public TriggerItem {
    POLYPOD_COMPONENT(Wall)
public:
    void Awake() override;
    void Hide() override;

    engine::Transform* Model = nullptr;
    engine::Transform* Fragment = nullptr;
};

}  // namespace game
