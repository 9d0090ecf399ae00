// ReboundDoor: a bumper that knocks the avatar back on every touch; it never wears out.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace game {

class ReboundDoor : public engine::Behaviour {
    POLYPOD_COMPONENT(ReboundDoor)
public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::BoxCollider* Collider = nullptr;
};

}  // namespace game
