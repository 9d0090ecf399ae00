// CamEventPermeate: the click relay put on the main camera for world targets; it can also move
// the camera. Its click hook does nothing: world-target steps finish through their event.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class CamEventPermeate : public engine::Behaviour {
    POLYPOD_COMPONENT(CamEventPermeate)
public:
    /// Tweens the camera to pos over 1 s, then runs action (not if this relay is gone by then).
    void MoveTo(const engine::Vector3& pos, std::function<void()> action);
    void OnClick() {}

    engine::Ref<engine::GameObject> target;
    std::function<void()> ClickCB;
};

}  // namespace game
